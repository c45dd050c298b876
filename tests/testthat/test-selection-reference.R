## select_variables() against the literal reference of helper-selection.R, and
## the same result under every future plan.

test_that("a sequential selection repeats the hand-written loop exactly", {
    two <- selData()
    three <- selData(n = 45, p = 20, classes = 3, effect = 1.5, seed = 8)
    noise <- selData(n = 30, p = 12, informative = 0, seed = 6)
    cases <- list(
        list(d = two, folds = 3, repeats = 2, counts = NULL, curves = list(),
             rule = "min", freq = 0.5, shadows = NULL, runs = 2),
        list(d = two, folds = 4, repeats = 1, counts = c(6, 2, 12, 2),
             curves = list(trees = 9, vars_per_tree = 3,
                           class_prior = "balanced"),
             rule = "one_se", freq = 0.25, shadows = 0),
        list(d = three, folds = 3, repeats = 2, counts = c(1, 4, 8, 20),
             curves = list(trees = 7), rule = "min", freq = 0.6,
             shadows = 7, runs = 1, alpha = 0.2, adjust = "holm"),
        list(d = noise, folds = 3, repeats = 2, counts = c(1, 3),
             curves = list(), rule = "min", freq = 0.5, shadows = 0),
        list(d = noise, folds = 3, repeats = 2, counts = 12, curves = list(),
             rule = "one_se", freq = 0.5, shadows = 30, runs = 2),
        list(d = selData(effect = 1.5), folds = 3, repeats = 2,
             counts = c(2, 4, 8), curves = list(trees = 20), rule = "min",
             freq = 0.5, shadows = NULL, runs = 2,
             weights = selShadowWeightArgs),
        ## Ranked by the Gini score through a screen and a zoom, which leave
        ## the variables outside the zoom without a score: the comparison
        ## with the shadows goes by the ranking.
        list(d = selData(effect = 1.5), folds = 3, repeats = 2,
             counts = c(2, 4), curves = list(trees = 10), rule = "min",
             freq = 0.5, shadows = 60, runs = 2,
             weights = list(score = "gini", zoom_size = 12, trees = 40,
                            iterations = 4, check_period = 0, check_size = 4)),
        ## Wider than the error score's default zoom: with its shadows the
        ## zoom grows by their number.
        list(d = selData(n = 30, p = 600, informative = 4, effect = 1.5,
                         seed = 2), folds = 3, repeats = 1, counts = c(2, 4),
             curves = list(trees = 10), rule = "min", freq = 0.5,
             shadows = 1200, runs = 1,
             weights = list(score = "error", trees = 30, check_period = 0,
                            check_size = 4)),
        ## At the defaults of the decision, with and without the
        ## confirmation of the candidates among their copies.
        list(d = selData(n = 40, p = 30, informative = 4, effect = 1.5,
                         seed = 9), folds = 3, repeats = 2, counts = c(2, 4),
             curves = list(trees = 10), rule = "min", freq = 0.5,
             shadows = NULL, weights = selShadowWeightArgs),
        list(d = selData(n = 40, p = 30, informative = 4, effect = 1.5,
                         seed = 9), folds = 3, repeats = 2, counts = c(2, 4),
             curves = list(trees = 10), rule = "min", freq = 0.5,
             shadows = NULL, confirm = FALSE, weights = selShadowWeightArgs),
        list(d = three, folds = 3, repeats = 2, counts = c(2, 4),
             curves = list(trees = 7), rule = "min", freq = 0.5,
             shadows = NULL, runs = 2, alpha = 0.3,
             weights = c(selShadowWeightArgs, rng = "sequential")),
        ## A candidate below its copies that stands in for a confirmed one
        ## (with this seed).
        list(d = selTwinData(seed = 3), folds = 3, repeats = 2,
             counts = c(2, 4), curves = list(trees = 10), rule = "one_se",
             freq = 0.5, shadows = NULL, runs = 2, alpha = 0.3,
             weights = selShadowWeightArgs, seed = 3))
    future::plan(future::sequential)
    covered <- list()
    for (i in seq_along(cases)) {
        cs <- cases[[i]]
        p <- ncol(cs$d$x)
        counts <- if (is.null(cs$counts)) c(1:8, 10, 12, 15, 20, 24)
                  else sort(unique(cs$counts))
        shadows <- if (is.null(cs$shadows)) 10 * p else cs$shadows
        runs <- if (is.null(cs$runs)) 5 else cs$runs
        alpha <- if (is.null(cs$alpha)) 0.1 else cs$alpha
        confirm <- !isFALSE(cs$confirm)
        adjust <- if (is.null(cs$adjust)) "BH" else cs$adjust
        weights <- if (is.null(cs$weights)) selWeightArgs else cs$weights
        start <- if (is.null(cs$seed)) 30 + i else cs$seed
        given <- list(folds = cs$folds, repeats = cs$repeats,
                      top_counts = cs$counts, rule = cs$rule,
                      min_frequency = cs$freq, shadows = cs$shadows,
                      runs = cs$runs, alpha = cs$alpha, adjust = adjust,
                      confirm = confirm, curve_settings = cs$curves,
                      keep_forest = FALSE)
        set.seed(start)
        sel <- suppressWarnings(suppressMessages(do.call(select_variables, c(
            list(cs$d$x, cs$d$y), weights, given[!vapply(given, is.null,
                                                         TRUE)]))))
        seed <- .Random.seed
        set.seed(start)
        ref <- selReference(cs$d$x, cs$d$y, cs$folds, cs$repeats, counts,
                            weights, cs$curves, cs$rule, cs$freq,
                            shadows, runs, alpha, adjust, confirm)
        info <- paste("case", i)
        expect_identical(seed, .Random.seed, info = info)
        expect_identical(sel$folds, ref$folds, info = info)
        expect_identical(sel$settings$top_counts, as.integer(counts),
                         info = info)
        expect_identical(sel$settings$shadows, as.integer(shadows),
                         info = info)
        expect_identical(sel$settings$alpha, alpha, info = info)
        expect_identical(unname(sel$fold_error), ref$fold_error, info = info)
        expect_identical(sel$cv_error$error, unname(ref$error), info = info)
        expect_identical(sel$cv_error$se, unname(ref$se), info = info)
        expect_identical(sel$top_count, stats::setNames(
            as.integer(ref$top_count), c("min", "one_se")), info = info)
        expect_identical(sel$frequency, ref$frequency, info = info)
        expect_identical(sel$decision, ref$decision, info = info)
        expect_identical(sel$no_information$error, ref$guess, info = info)
        expect_identical(sel$no_information$below, ref$useful, info = info)
        expect_identical(sel$selected, ref$selected, info = info)
        expect_identical(sel$predictive$variables, ref$predictive$variables,
                         info = info)
        expect_identical(sel$predictive$leaders, ref$predictive$leaders,
                         info = info)
        expect_identical(sel$predictive$error, ref$predictive$error,
                         info = info)
        expect_identical(sel$predictive$se, ref$predictive$se, info = info)
        expect_identical(sel$stability$share, ref$stability$share,
                         info = info)
        expect_equal(sel$stability$selected, ref$stability$selected,
                     info = info)
        expect_equal(sel$stability$predictive, ref$stability$predictive,
                     info = info)
        if (!is.null(ref$confirmed))
            expect_identical(sel$confirmation$link_threshold,
                             ref$confirmed$threshold, info = info)
        expect_identical(unname(sel$fold_ranking), ref$fold_ranking,
                         info = info)
        expect_identical(selWithoutCall(sel$weights),
                         selWithoutCall(ref$final), info = info)
        expect_identical(sel$ranking, ref$final$ranking, info = info)
        expect_null(sel$forest)
        dec <- sel$decision
        covered[[i]] <- c(shadows = shadows > 0,
                          selected = length(sel$selected) > 0,
                          useful = ref$useful,
                          unconfirmed = any(dec$decision == "tentative" &
                                            !is.na(dec$confirm_score)),
                          stood_in = any(dec$role == "stand-in", na.rm = TRUE))
    }
    ## The cases reach every branch: with and without shadows something
    ## selected, nothing beating the shadows, an error no better than
    ## guessing, a candidate left tentative and one standing in.
    covered <- do.call(rbind, covered)
    expect_true(any(covered[, "shadows"] & covered[, "selected"]))
    expect_true(any(!covered[, "shadows"] & covered[, "selected"]))
    expect_true(any(covered[, "shadows"] & !covered[, "selected"] &
                    covered[, "useful"]))
    expect_true(any(!covered[, "useful"]))
    expect_true(any(covered[, "unconfirmed"]))
    expect_true(any(covered[, "stood_in"]))
})

test_that("folds are stratified, and fold sizes differ by at most one", {
    d <- selData(n = 47, p = 10, classes = 3, seed = 5)
    y <- factor(rep(c("a", "b", "c"), c(25, 14, 8)))
    # labels unrelated to x: nothing is selected (a message says so)
    sel <- suppressMessages(selRun(list(x = d$x, y = y), folds = 4, repeats = 3,
                                   keep_forest = FALSE))$sel
    for (r in 1:3) {
        tab <- table(sel$folds[, r], y)
        expect_identical(rownames(tab), as.character(1:4))
        expect_true(all(apply(tab, 2, function(n) max(n) - min(n)) <= 1))
        expect_lte(diff(range(rowSums(tab))), 1)
    }
    expect_false(identical(sel$folds[, 1], sel$folds[, 2]))
})

test_that("every plan and worker count gives the same result", {
    skip_on_cran()
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")),
            "worker R sessions do not run under the preloaded sanitizer")
    d <- selData(seed = 4)
    run <- function() suppressWarnings(selRun(d, seed = 9, folds = 3,
                                              repeats = 2, keep_forest = FALSE))
    ref <- selWithPlan(future::sequential, suppressMessages(run()))
    expect_identical(selWithPlan(future::multisession,
                                 suppressMessages(run()), workers = 2), ref)
    if (parallelly::supportsMulticore())
        expect_identical(selWithPlan(future::multicore,
                                     suppressMessages(run()), workers = 2),
                         ref)
})

test_that("a chunk carries the data once and a task row numbers only", {
    d <- selData(n = 30, p = 3000, seed = 2)
    data <- length(serialize(list(d$x, d$y), NULL))
    checked <- quill:::prepareTraining(d$x, d$y)
    asked <- utils::modifyList(quill:::selectionDefaults,
                               list(top_counts = c(1, 5),
                                    curve_settings = list(trees = 5)))
    plan <- quill:::selectionPlan(checked, quill:::selectionSettings(
        checked, asked, selWeightArgs))
    plan$progress <- invisible
    work <- quill:::selectionWorker(plan)
    expect_lt(length(serialize(work, NULL)), data + 2^14)
    tasks <- quill:::selectionTasks(quill:::drawFolds(d$y, 3L, 2L))
    expect_length(tasks, 7L)
    expect_lt(length(serialize(tasks, NULL)), 2^12)
})

test_that("the formula method gives the result of the matrix method", {
    d <- selData(seed = 12)
    df <- data.frame(Class = d$y, d$x)
    future::plan(future::sequential)
    byMatrix <- suppressMessages(selRun(d, folds = 3, repeats = 1,
                                        keep_forest = FALSE))
    set.seed(11)
    byFormula <- suppressMessages(do.call(select_variables,
                         c(list(Class ~ ., data = df), selWeightArgs,
                           list(folds = 3, repeats = 1, keep_forest = FALSE))))
    expect_identical(byMatrix$seed, .Random.seed)
    expect_false(is.null(byFormula$design))
    expect_identical(deparse(byFormula$call[[2L]]), "Class ~ .")
    byFormula$design <- byFormula$call <- byMatrix$sel$call <- NULL
    expect_identical(byFormula, byMatrix$sel)
})
