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
    ## The shadows, the candidates and what became of them, the two sets
    ## with their errors and stability, in the figures of the result.
    dec <- sel$decision
    role <- dec$role[dec$decision == "selected"]
    k <- sum(dec$q_value <= 0.1)
    says <- c(sprintf("  shadows: %d, 10 per variable, in 5 runs on all samples",
                      sel$settings$shadows),
              sprintf("  (no p-value below 1/%d = %s, the resolution of the test)",
                      sel$settings$shadows + 1L,
                      format(signif(1 / (sel$settings$shadows + 1), 2))),
              sprintf("  %d candidate%s: BH-adjusted p-value at most 0.1", k,
                      if (k == 1L) "" else "s"),
              sprintf("  among %d permuted copies: %d confirmed, %d stand-in%s, %d tentative",
                      sel$confirmation$copies, sum(role == "confirmed"),
                      sum(role == "stand-in"),
                      if (sum(role == "stand-in") == 1L) "" else "s",
                      sum(dec$decision == "tentative")),
              sprintf("  %d variables selected (all-relevant set) in %d group%s, estimated false share %s",
                      length(sel$selected), length(sel$predictive$leaders),
                      if (length(sel$predictive$leaders) == 1L) "" else "s",
                      format(signif(sel$false_share, 2))),
              sprintf("  predictive set: %d variable%s, cross-validated error %.4f (se %.4f)",
                      length(sel$predictive$variables),
                      if (length(sel$predictive$variables) == 1L) "" else "s",
                      sel$predictive$error, sel$predictive$se),
              sprintf("  stability over the folds (Jaccard): selected %.2f, predictive %.2f",
                      sel$stability$selected, sel$stability$predictive))
    old <- options(width = 200)
    wide <- capture.output(print(sel))
    options(old)
    for (line in says)
        expect_true(line %in% wide, info = line)
    s <- summary(sel)
    expect_s3_class(s, "summary.quill_selection")
    expect_identical(s$selected$variable, sel$selected)
    expect_identical(s$selected$frequency, unname(sel$frequency[sel$selected]))
    sout <- capture.output(print(s))
    expect_true(any(grepl("Cross-validated error per top count", sout)))
    expect_identical(sum(grepl("lowest", sout)), 2L)
    expect_true(any(grepl("Predictive set, error per number of leaders", sout)))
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
    expect_identical(names(df), c("variable", "decision", "role", "group",
                                  "statistic", "p_value", "q_value",
                                  "confirm_score", "confirm_link",
                                  "selected", "predictive", "stability",
                                  "frequency", "weight", "rank"))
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
    expect_true(all(df$selected[df$predictive]))
    expect_setequal(df$variable[df$predictive], sel$predictive$variables)
    expect_identical(df$stability, unname(sel$stability$share[df$variable]))
    ## A stand-in's group is a confirmed variable, a confirmed one's its own.
    grouped <- df[!is.na(df$role), ]
    expect_true(all(df$role[match(grouped$group, df$variable)] == "confirmed"))
    expect_identical(df$weight, unname(sel$weights$weights[df$variable]))
    expect_identical(df$variable[order(df$rank)], sel$ranking)
    ## Without shadows the order is the frequency's, as before.
    plain <- sel
    plain$decision <- NULL
    plain$settings$shadows <- 0L
    pf <- as.data.frame(plain)
    expect_identical(names(pf), c("variable", "selected", "predictive",
                                  "stability", "frequency", "weight", "rank"))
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
                      c("confirmed", "rejected")))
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
    none$predictive <- NULL
    chosen <- none$decision$decision == "selected"
    none$decision$decision[chosen] <- "tentative"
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

## The words of a plot, as the PDF device writes them.
plotTexts <- function(draw) {
    file <- tempfile(fileext = ".pdf")
    on.exit(unlink(file))
    grDevices::pdf(file, compress = FALSE, useKerning = FALSE)
    draw()
    grDevices::dev.off()
    lines <- readLines(file, warn = FALSE)
    sub(".*[(](.*)[)] Tj$", "\\1", grep("Tj$", lines, value = TRUE))
}

test_that("every view gives the one answer, whether something was selected or nothing", {
    local_reproducible_output(width = 200)
    fit <- selMethodFit()
    null <- selData(n = 30, p = 40, informative = 0, seed = 6)
    future::plan(future::sequential)
    run <- function(d, ...) suppressWarnings(suppressMessages(selRun(
        d, folds = 3, repeats = 2, keep_forest = FALSE, ...)$sel))
    cases <- list(
        confirmed = fit$sel,
        unconfirmed = run(fit$d, seed = 5, confirm = FALSE,
                          weights = selShadowWeightArgs),
        frequency = run(fit$d, seed = 5, shadows = 0,
                        weights = selShadowWeightArgs),
        guessing = run(null, top_counts = c(1, 2, 5)),
        `guessing, every variable a candidate` =
            run(null, top_counts = c(1, 2, 5), alpha = 1, runs = 2),
        `guessing by the frequency` = run(null, top_counts = c(1, 2, 5),
                                          shadows = 0, min_frequency = 0.05))
    for (nm in names(cases)) {
        sel <- cases[[nm]]
        n <- length(sel$selected)
        expect_identical(n > 0L, nm %in% c("confirmed", "unconfirmed",
                                           "frequency"), info = nm)
        expect_identical(is.null(sel$empty_reason), n > 0L, info = nm)
        df <- as.data.frame(sel)
        expect_identical(df$variable[df$selected],
                         df$variable[df$variable %in% sel$selected], info = nm)
        expect_setequal(df$variable[df$selected], sel$selected)
        if (!is.null(sel$decision)) {
            expect_setequal(sel$decision$variable[sel$decision$decision ==
                                                  "selected"], sel$selected)
            expect_identical(df$selected, df$decision == "selected", info = nm)
            expect_false(anyNA(df$p_value))
            expect_false(is.unsorted(df$p_value))
        }
        expect_identical(top_variables(sel, nrow(df)), df, info = nm)
        expect_identical(summary(sel)$selected$variable, sel$selected, info = nm)
        out <- capture.output(print(sel, top = nrow(df)))
        says <- if (n) sprintf("^  %d variables? selected", n)
                else paste0("^  0 variables selected: ", sel$empty_reason, "$")
        expect_identical(sum(grepl(says, out)), 1L, info = nm)
        if (!n)
            expect_false(any(grepl("^  [1-9][0-9]* variables? selected", out)),
                         info = nm)
        expect_identical(any(grepl("^Selected variables", out)), n > 0L,
                         info = nm)
        sout <- capture.output(print(summary(sel)))
        expect_identical(any(grepl("^Selected variables", sout)), n > 0L,
                         info = nm)
        keys <- plotTexts(function() plot(sel, which = 2, top = nrow(df)))
        expect_identical(any(c("selected", "confirmed", "stand-in") %in% keys),
                         n > 0L, info = nm)
    }
    ## The guard's empty result keeps the candidates' evidence and says so.
    all <- cases[["guessing, every variable a candidate"]]
    expect_true(all(all$decision$decision == "tentative"))
    out <- capture.output(print(all, top = 3))
    expect_true(any(grepl("^Candidates, none selected \\(first 3 of 40\\):", out)))
})
