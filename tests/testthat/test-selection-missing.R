## Covers R/selection_*.R on missing cells.
## A selection on data with missing cells against the hand-written loop of
## helper-selection.R, with a column that a fold's training part misses in
## every sample, and the same result under every plan.

## The twins' data with missing cells, more often in one class for some
## columns, and column 29 present only in the held-out part of the first
## fold of the first repeat that the seed `seed` draws.
selMissingData <- function(seed) {
    d <- selTwinData()
    set.seed(seed)
    folds <- quill:::drawFolds(d$y, 3L, 2L)
    set.seed(100 + seed)
    d$x <- t(with_missing_cells(t(d$x), as.integer(d$y), shares = c(0, 0.1, 0.25)))
    d$x[folds[, 1] != 1L, 29] <- NA
    d
}

test_that("a selection on missing cells repeats the hand-written loop", {
    future::plan(future::sequential)
    stood <- FALSE
    for (seed in 1:3) {
        d <- selMissingData(seed)
        set.seed(seed)
        sel <- suppressWarnings(suppressMessages(select_variables(
            d$x, d$y, score = "weights", trees = 60, iterations = 10, check_period = 0,
            check_size = 4, folds = 3, repeats = 2, top_counts = c(2, 4),
            runs = 2, alpha = 0.3, curve_settings = list(trees = 10),
            keep_forest = FALSE)))
        seedAfter <- .Random.seed
        set.seed(seed)
        ref <- suppressMessages(selReference(d$x, d$y, 3, 2, c(2, 4), selShadowWeightArgs,
                                             list(trees = 10), "one_se", 0.5,
                                             10 * ncol(d$x), 2, 0.3, "BH", TRUE))
        info <- paste("seed", seed)
        expect_identical(seedAfter, .Random.seed, info = info)
        expect_identical(unname(sel$fold_error), ref$fold_error, info = info)
        expect_identical(sel$decision, ref$decision, info = info)
        expect_identical(sel$selected, ref$selected, info = info)
        expect_identical(sel$predictive$variables, ref$predictive$variables,
                         info = info)
        expect_identical(unname(sel$fold_ranking), ref$fold_ranking, info = info)
        expect_identical(selWithoutCall(sel$weights), selWithoutCall(ref$final), info = info)
        stood <- stood || any(sel$decision$role == "stand-in", na.rm = TRUE)
    }
    expect_true(stood)
})

test_that("a selection on missing cells is the same under every plan", {
    skip_on_cran()
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")),
            "worker R sessions do not run under the preloaded sanitizer")
    d <- selMissingData(2)
    run <- function() suppressWarnings(suppressMessages(selRun(
        d, seed = 9, folds = 3, repeats = 2, top_counts = c(2, 4),
        curve_settings = list(trees = 10), weights = selShadowWeightArgs)))
    ref <- selWithPlan(future::sequential, run())
    expect_true(length(ref$sel$selected) > 0)
    expect_true(anyNA(d$x[, ref$sel$selected]))
    expect_identical(selWithPlan(future::multisession, run(), workers = 2), ref)
})
