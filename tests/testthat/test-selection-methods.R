## print, summary, plot, as.data.frame and predict of quill_selection, and
## the final forest on all samples.

selMethodFit <- local({
    fit <- NULL
    function() {
        if (is.null(fit)) {
            d <- selData(n = 40, p = 30, informative = 3, effect = 1.5,
                         seed = 17)
            future::plan(future::sequential)
            fit <<- list(d = d, sel = selRun(d, seed = 5, folds = 3,
                                             repeats = 2, keep_forest = FALSE,
                                             weights = selShadowWeightArgs)$sel)
        }
        fit
    }
})

test_that("print and summary show the counts, the rule and the selected variables", {
    f <- selMethodFit()
    sel <- f$sel
    out <- capture.output(res <- print(sel, top = 2))
    expect_identical(res, sel)
    cv <- sel$cv_error
    lo <- cv[cv$top_count == sel$top_count[["min"]], ]
    expect_true(any(grepl(sprintf("lowest cross-validated error: %.4f", lo$error),
                          out, fixed = TRUE)))
    expect_true(any(grepl(sprintf("rule \"one_se\": the best %d variable",
                                  sel$top_count[["one_se"]]), out, fixed = TRUE)))
    expect_true(any(grepl("3-fold cross-validation, 2 repeats (6 folds)", out,
                          fixed = TRUE)))
    shown <- head(sel$selected, 2)
    for (v in shown) expect_true(any(grepl(paste0("\\b", v, "\\b"), out, perl = TRUE)))
    if (length(sel$selected) > 2L)
        expect_false(any(grepl(paste0("\\b", sel$selected[3], "\\b"), out, perl = TRUE)))
    s <- summary(sel)
    expect_s3_class(s, "summary.quill_selection")
    expect_identical(s$selected$variable, sel$selected)
    expect_identical(s$selected$frequency, unname(sel$frequency[sel$selected]))
    sout <- capture.output(print(s))
    expect_true(any(grepl("Cross-validated error per top count", sout)))
    expect_identical(sum(grepl("lowest", sout)), 2L)
})

test_that("the printed tables keep to the console's width, the variable first", {
    sel <- selMethodFit()$sel
    expect_gt(length(sel$selected), 0L)
    for (width in c(60L, 80L, 200L)) {
        old <- options(width = width)
        out <- c(capture.output(print(sel)), capture.output(print(summary(sel))))
        options(old)
        info <- paste("width", width)
        ## print.data.frame() would wrap a wide table into blocks, the
        ## later ones without the variable column
        heads <- grep("^ *variable ", out)
        expect_length(heads, 2L)
        expect_true(all(nchar(out[-grep("^  ", out)]) <= width), info = info)
        left <- grep("^  \\(not shown at this width: ", out)
        expect_identical(length(left) > 0L, width < 200L, info = info)
    }
})

test_that("as.data.frame, head and top_variables list every variable, the most confident first", {
    sel <- selMethodFit()$sel
    df <- as.data.frame(sel)
    expect_identical(names(df), c("variable", "decision", "p_value",
                                  "q_value", "hit_share", "confirm_score",
                                  "confirm_link", "frequency", "selected",
                                  "weight", "rank"))
    expect_identical(df$confirm_score,
                     sel$decision$confirm_score[match(df$variable,
                                                      sel$decision$variable)])
    expect_identical(nrow(df), 30L)
    expect_setequal(df$variable, names(sel$frequency))
    expect_false(is.unsorted(df$p_value))
    expect_identical(as.character(df$decision),
                     as.character(sel$decision$decision[match(df$variable,
                                                    sel$decision$variable)]))
    expect_true(all(df$selected == (df$decision == "selected")))
    expect_setequal(df$variable[df$selected], sel$selected)
    expect_identical(df$weight, unname(sel$weights$weights[df$variable]))
    expect_identical(df$variable[order(df$rank)], sel$ranking)
    ## Without shadows the order is the frequency's, as before.
    plain <- sel
    plain$decision <- NULL
    plain$settings$shadows <- 0L
    pf <- as.data.frame(plain)
    expect_identical(names(pf), c("variable", "frequency", "selected",
                                  "weight", "rank"))
    expect_identical(pf$variable, names(sel$frequency))
    ## Without the confirmation its columns are left out.
    unconfirmed <- sel
    unconfirmed$confirmation <- NULL
    expect_identical(names(as.data.frame(unconfirmed)),
                     setdiff(names(df), c("confirm_score", "confirm_link")))
    ## head() and top_variables() are the first rows of the same table.
    row.names(df) <- NULL
    views <- list(list(head(sel), 6L), list(head(sel, 2), 2L),
                  list(head(sel, -27), 3L), list(top_variables(sel), 10L),
                  list(top_variables(sel, 4), 4L),
                  list(top_variables(sel, 100), 30L))
    for (v in views)
        expect_identical(v[[1]], df[seq_len(v[[2]]), ], info = v[[2]])
    expect_error(top_variables(sel, -1), "^k: ")
})

test_that("every plot draws into a png file", {
    sel <- selMethodFit()$sel
    draws <- list(both = function() plot(sel),
                  error = function() plot(sel, which = 1),
                  frequency = function() plot(sel, which = 2, top = 5))
    for (nm in names(draws)) {
        file <- tempfile(fileext = ".png")
        grDevices::png(file, width = 700, height = 400)
        expect_no_error(draws[[nm]]())
        grDevices::dev.off()
        expect_true(file.exists(file) && file.size(file) > 0, info = nm)
        unlink(file)
    }
    expect_error(plot(sel, which = 3), "^which: ")
    ## Every line and shade is named in a legend.
    texts <- function(draw) {
        file <- tempfile(fileext = ".pdf")
        on.exit(unlink(file))
        grDevices::pdf(file, compress = FALSE, useKerning = FALSE)
        draw()
        grDevices::dev.off()
        lines <- readLines(file, warn = FALSE)
        sub(".*[(](.*)[)] Tj$", "\\1", grep("Tj$", lines, value = TRUE))
    }
    keys <- list(list(function() plot(sel, which = 1),
                      c("lowest error", "within one se",
                        "most frequent class")),
                 list(function() plot(sel, which = 2),
                      c("selected", "tentative", "rejected")))
    plain <- sel
    plain$decision <- NULL
    plain$settings$shadows <- 0L
    keys[[3]] <- list(function() plot(plain, which = 2),
                      c("selected", "not selected", "min_frequency"))
    for (k in keys)
        expect_true(all(k[[2]] %in% texts(k[[1]])), info = k[[2]][1])
    expect_error(plot(sel, top = 0), "^top: ")
})

## A stand-in forest records what predict() hands it, so the choice of the
## columns is tested apart from the forest's own prediction.
test_that("predict gives the forest the selected columns of newdata", {
    f <- selMethodFit()
    sel <- f$sel
    expect_error(predict(sel, f$d$x), "^object: holds no forest")
    none <- sel
    none$selected <- character()
    expect_error(predict(none, f$d$x), "^object: selected no variable")
    registerS3method("predict", "selStandInForest",
                     function(object, newdata, type, ...)
                         list(newdata = newdata, type = type, dots = list(...)),
                     envir = asNamespace("stats"))
    sel$forest <- structure(list(), class = "selStandInForest")
    x <- f$d$x
    want <- x[, sel$selected, drop = FALSE]
    got <- predict(sel, x, type = "prob")
    expect_identical(got$newdata, want)
    expect_identical(got$type, "prob")
    expect_error(predict(sel, x, extra = 1), "^unknown argument extra of predict\\(\\)")
    expect_error(predict(sel, data = x), "^unknown argument data of predict\\(\\)")
    expect_identical(predict(sel, x[, rev(colnames(x))])$newdata, want)
    expect_identical(predict(sel, unname(x))$newdata, want)
    expect_identical(predict(sel, as.data.frame(x))$newdata, as.data.frame(want))
    expect_identical(predict(sel, x)$type, c("class", "votes", "prob"))
    expect_error(predict(sel, x[, setdiff(colnames(x), sel$selected[1])]),
                 paste0("^newdata: lacks selected variables: ", sel$selected[1]))
    expect_error(predict(sel, unname(x[, -1])),
                 "^newdata: has 29 columns but the data had 30")
    expect_error(predict(sel, as.list(as.data.frame(x))), "^newdata: must be a matrix")
    expect_error(predict(sel), "^newdata: is missing")

    ## A formula fit reads a data frame through its design first.
    df <- data.frame(Class = f$d$y, x)
    set.seed(5)
    byFormula <- do.call(select_variables,
                         c(list(Class ~ ., data = df), selShadowWeightArgs,
                           list(folds = 3, repeats = 2, keep_forest = FALSE)))
    byFormula$forest <- sel$forest
    expect_identical(predict(byFormula, df[, c(rev(colnames(x)), "Class")])$newdata,
                     want)
    ## the selected variables alone suffice, an NA elsewhere is not read
    expect_identical(predict(byFormula, df[sel$selected])$newdata, want)
    other <- setdiff(colnames(x), sel$selected)[1]
    expect_identical(predict(byFormula, replace(df, other, NA))$newdata, want)
})

test_that("the final forest grows on all samples and the selected variables", {
    d <- selData(n = 40, p = 30, informative = 3, effect = 1.5, seed = 17)
    future::plan(future::sequential)
    got <- selRun(d, seed = 5, folds = 3, repeats = 2,
                  curve_settings = list(trees = 15),
                  weights = selShadowWeightArgs)
    ## The same call without the forest leaves the generator where the
    ## forest starts.
    set.seed(5)
    do.call(select_variables, c(list(d$x, d$y), selShadowWeightArgs,
                                list(folds = 3, repeats = 2,
                                     curve_settings = list(trees = 15),
                                     keep_forest = FALSE)))
    vars <- got$sel$selected
    xs <- d$x[, vars, drop = FALSE]
    ref <- learn_curves(xs, d$y, xs, d$y,
                        score = stats::setNames(as.double(rev(seq_along(vars))), vars),
                        trees = 15, top_count = length(vars), keep_forest = TRUE)
    expect_identical(got$seed, .Random.seed)
    forest <- got$sel$forest
    expect_identical(forest$train_error, ref$train_error)
    expect_identical(forest$ranking, vars)
    expect_identical(predict(got$sel, d$x), predict(ref, xs))
})
