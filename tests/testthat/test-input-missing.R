## Covers R/input_training.R, R/input_labels.R, R/input_design.R and
## R/engine_weights.R on missing cells.
## What the R functions take and refuse of data with missing cells: the
## cells are taken, a column missing in every training sample is left out
## like a constant one, a missing label and an infinite value are refused
## naming the argument.

missingInput <- function() {
    d <- missing_user_data(21, n = 30, p = 6)
    d$x[, 4] <- NA
    d$df <- data.frame(Class = d$y, d$x)
    d$dt <- data.frame(Class = d$yt, d$xt)
    d
}

test_that("bad input with missing cells is refused naming the argument", {
    d <- missingInput()
    lw <- function(...) learn_weights(..., trees = 3, iterations = 1, verbose = FALSE)
    lc <- function(...) learn_curves(..., score = 6:1, trees = 2)
    set.seed(1)
    fit <- lw(d$x, d$y, keep_all_trees = TRUE)
    used <- quill:::splitVariables(fit$trees)
    cases <- list(
        list(quote(lw(replace(d$x, cbind(2, 1), Inf), d$y)),
             "^x: contains infinite values \\(columns V1\\); missing cells \\(NA, NaN\\) are taken"),
        list(quote(lw(replace(d$x, cbind(1:2, c(1, 5)), c(-Inf, Inf)), d$y)),
             "^x: contains infinite values \\(columns V1, V5\\)"),
        list(quote(lw(d$x, replace(d$y, c(3, 9), NA))),
             "^y: must not contain missing labels \\(samples 3, 9\\)"),
        list(quote(lw(d$x, replace(d$y, c(1:3, 5:8), NA))),
             "^y: must not contain missing labels \\(samples 1, 2, 3, 5, 6, ...\\)"),
        list(quote(lw(replace(d$x[, 4:5], cbind(1:30, 2), 1), d$y)),
             "^x: every column is constant or missing in every sample, so no tree can split"),
        list(quote(lw(Class ~ ., data = replace(d$df, "Class", list(replace(d$y, 7, NA))))),
             "^the response of formula: must not contain missing labels \\(sample 7\\); na.action = na.omit"),
        list(quote(lw(Class ~ ., data = replace(d$df, "V2", list(replace(d$df$V2, 2, -Inf))))),
             "^data: contains infinite values \\(columns V2\\)"),
        list(quote(lw(Class ~ ., data = d$df, na.action = na.fail)),
             "^data: contains NA or NaN values \\(columns V1, V2, V3, V4, V5, ...\\), which na.action = na.fail refuses"),
        list(quote(lc(d$x, d$y, replace(d$xt, 3, Inf), d$yt)),
             "^xtest: contains infinite values \\(columns V1\\)"),
        list(quote(lc(d$x, d$y, d$xt, replace(d$yt, 2, NA))),
             "^ytest: must not contain missing labels \\(sample 2\\)"),
        list(quote(lc(Class ~ ., data = d$df, test_data = replace(d$dt, "V3", Inf))),
             "^test_data: contains infinite values \\(columns V3\\)"),
        ## a column missing in every training sample cannot lead a forest
        list(quote(learn_curves(d$x, d$y, d$xt, d$yt, score = c(0, 0, 0, 1, 0, 0), top_count = 1,
                                trees = 1)),
             "^score: none of the 1 best-ranked variables that the trees may use separates"),
        list(quote(predict(fit, replace(d$xt, cbind(1, match(used[1], colnames(d$xt))), -Inf))),
             paste0("^newdata: contains infinite values \\(columns ", used[1], "\\)")),
        list(quote(select_variables(replace(d$x, 4, Inf), d$y)),
             "^x: contains infinite values \\(columns V1\\)"),
        list(quote(select_variables(d$x, replace(d$y, 30, NA))),
             "^y: must not contain missing labels \\(sample 30\\)"))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
})

test_that("a column missing in every training sample is left out, saying so", {
    d <- missingInput()
    said <- function(x) {
        set.seed(2)
        msgs <- character()
        fit <- withCallingHandlers(
            learn_weights(x, d$y, trees = 4, iterations = 1, check_period = 0),
            message = function(m) {
                msgs <<- c(msgs, conditionMessage(m))
                invokeRestart("muffleMessage")
            })
        list(fit = fit, said = msgs)
    }
    cases <- list(
        list(x = d$x, left = "V4",
             line = "left out 1 variable that takes a single value or none in the training samples (missing in every sample; weight 0, ranked last)"),
        list(x = replace(d$x, cbind(1:30, 6), 2), left = c("V4", "V6"),
             line = "left out 2 variables that take a single value or none in the training samples (1 of them missing in every sample; weight 0, ranked last)"),
        list(x = replace(d$x, cbind(1:30, 6), NaN), left = c("V4", "V6"),
             line = "left out 2 variables that take a single value or none in the training samples (all missing in every sample; weight 0, ranked last)"),
        list(x = replace(d$x, cbind(c(2, 5), 6), c(NA, 3))[, -4], left = character(),
             line = NULL),
        list(x = replace(d$x, cbind(1:30, 6), c(1, rep(NA, 29))), left = c("V4", "V6"),
             line = "left out 2 variables that take a single value or none in the training samples (1 of them missing in every sample; weight 0, ranked last)"))
    for (cs in cases) {
        run <- said(cs$x)
        info <- paste(cs$left, collapse = " ")
        expect_identical(run$fit$left_out, cs$left, info = info)
        expect_identical(unname(run$fit$weights[cs$left]), double(length(cs$left)), info = info)
        expect_identical(tail(run$fit$ranking, length(cs$left)), cs$left, info = info)
        expect_identical(grep("^left out", run$said, value = TRUE),
                         if (is.null(cs$line)) character() else paste0(cs$line, "\n"),
                         info = info)
    }
})

test_that("na.action still drops samples, and without it the cells stay", {
    sim <- simulate_wide(n = 30, p = 3, informative = 2, effect = 1.5, seed = 8)
    df <- data.frame(Class = sim$y, sim$x)
    df$V1[c(2, 9, 20)] <- NA
    df$V3[c(9, 11)] <- NaN
    df$Class[4] <- NA
    kept <- setdiff(which(complete.cases(df)), 4)
    for (na in c("na.omit", "na.exclude")) {
        set.seed(3)
        got <- learn_weights(Class ~ ., data = df, na.action = na, trees = 4,
                             iterations = 1, verbose = FALSE)
        set.seed(3)
        want <- learn_weights(as.matrix(df[kept, -1]), df$Class[kept], trees = 4,
                              iterations = 1, verbose = FALSE)
        expect_identical(as.vector(got$na.action),
                         setdiff(seq_len(30), kept), info = na)
        expect_s3_class(got$na.action, sub("na.", "", na, fixed = TRUE))
        got[c("call", "design", "na.action")] <- NULL
        want$call <- NULL
        expect_identical(got, want, info = na)
    }
    ## without na.action only the unlabelled sample must go
    df <- df[-4, ]
    set.seed(3)
    got <- learn_weights(Class ~ ., data = df, trees = 4, iterations = 1, verbose = FALSE)
    set.seed(3)
    want <- learn_weights(`rownames<-`(as.matrix(df[-1]), NULL), df$Class, trees = 4,
                          iterations = 1, verbose = FALSE)
    expect_null(got$na.action)
    got[c("call", "design")] <- NULL
    want$call <- NULL
    expect_identical(got, want)
})

test_that("missing cells of new data in a variable no tree splits on change nothing", {
    d <- missingInput()
    set.seed(6)
    cur <- learn_curves(d$x, d$y, d$xt, d$yt, score = 6:1, trees = 1, top_count = 2,
                        vars_per_tree = 2)
    used <- quill:::splitVariables(cur$last_tree)
    unused <- setdiff(colnames(d$xt), used)
    ref <- predict(cur, d$xt, "votes")
    same <- list("NA" = replace(d$xt, cbind(1:3, match(unused[1], colnames(d$xt))), NA),
                 "a whole column of NaN" = replace(d$xt, cbind(1:15, match(unused[2], colnames(d$xt))), NaN),
                 "a data frame with NA" = replace(as.data.frame(d$xt), unused[1], NA))
    for (nm in names(same))
        expect_identical(predict(cur, same[[nm]], "votes"), ref, info = nm)
})
