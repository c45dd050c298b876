## On simulated data whose informative variables are known, the chosen
## count covers them and the frequencies tell them from the noise.

test_that("the informative variables of a seeded case are selected, and only they", {
    ## The shadows decide the selection, which comes out right for every
    ## seed tried; the frequencies at the chosen count move more from seed
    ## to seed (0.5 to 1 for the weakest informative variable over seeds 4
    ## to 14), and this seed is one whose chosen count holds all five.
    sim <- simulate_wide(n = 60, p = 100, informative = 5, effect = 1.2,
                         seed = 4)
    future::plan(future::sequential)
    set.seed(6)
    sel <- select_variables(sim$x, sim$y, score = "weights", trees = 200,
                            iterations = 40,
                            vars_per_tree = 2, check_period = 0, folds = 3,
                            repeats = 4, curve_settings = list(trees = 50),
                            keep_forest = FALSE)
    noise <- setdiff(colnames(sim$x), sim$informative)
    expect_setequal(sel$selected, sim$informative)
    expect_true(all(sel$frequency[sim$informative] >= 0.75))
    expect_true(all(sel$frequency[noise] <= 0.25))
    expect_setequal(head(names(sel$frequency), 5), sim$informative)
    ## Both counts reach the informative variables without going far past
    ## them, and the one-standard-error count is never the larger.
    expect_gte(sel$top_count[["one_se"]], 5L)
    expect_lte(sel$top_count[["min"]], 20L)
    expect_lte(sel$top_count[["one_se"]], sel$top_count[["min"]])
    cv <- sel$cv_error
    expect_lt(cv$error[cv$top_count == sel$top_count[["one_se"]]],
              cv$error[cv$top_count == 1L] / 2)
    ## The ranking on all samples puts them first as well.
    expect_setequal(head(sel$ranking, 5), sim$informative)
})

test_that("labels unrelated to the data select nothing, and say why", {
    ## whole lines: on a narrower console they wrap (test-view-console.R)
    local_reproducible_output(width = 200)
    d <- selData(n = 30, p = 40, informative = 0, seed = 6)
    future::plan(future::sequential)
    cases <- list(
        list(shadows = NULL),
        list(shadows = 0, min_frequency = 0.5),
        list(shadows = 0, min_frequency = 0.05))
    for (cs in cases) {
        info <- paste(format(cs), collapse = " ")
        expect_message(sel <- do.call(selRun, c(list(d, folds = 3, repeats = 2,
                                                     top_counts = c(1, 2, 5),
                                                     keep_forest = TRUE),
                                                cs))$sel,
                       "^no variable selected: the cross-validated error with",
                       info = info)
        expect_identical(sel$selected, character(), info = info)
        expect_null(sel$forest, info = info)
        expect_false(sel$no_information$below, info = info)
        expect_identical(sel$no_information$error, 0.5, info = info)
        expect_identical(sel$empty_reason, paste(
            "the variables predict no better than guessing the most",
            "frequent class"), info = info)
        expect_null(sel$predictive, info = info)
        out <- capture.output(print(sel))
        expect_true(any(grepl(paste("0 variables selected: the variables",
                                    "predict no better than guessing"),
                              out, fixed = TRUE)), info = info)
        expect_true(any(grepl("error 0.5000; the chosen count's error is NOT clearly below it",
                              out, fixed = TRUE)), info = info)
    }
    ## Every variable a candidate (alpha = 1), none selected: every view
    ## says the same, the candidates keep their evidence, and the print
    ## lists them and says why none was selected.
    sel <- suppressMessages(selRun(d, folds = 3, repeats = 2,
                                   top_counts = c(1, 2, 5), alpha = 1,
                                   runs = 2, keep_forest = FALSE)$sel)
    expect_identical(sel$selected, character())
    expect_true(all(sel$decision$decision == "tentative"))
    expect_true(all(is.na(sel$decision$role)))
    expect_null(sel$confirmation)
    df <- as.data.frame(sel)
    expect_false(any(df$selected))
    expect_false(any(df$predictive))
    expect_false(is.unsorted(df$p_value))
    expect_identical(top_variables(sel, 3), df[1:3, ])
    out <- capture.output(print(sel, top = 3))
    expect_true(any(grepl("^Candidates, none selected \\(first 3 of 40\\):", out)))
    expect_true(any(grepl("40 candidates: BH-adjusted p-value at most 1, not confirmed",
                          out, fixed = TRUE)))
    expect_false(any(grepl("[1-9][0-9]* variables? selected", out)))
    ## verbose = FALSE silences the selection's own message.
    expect_silent(selRun(d, folds = 3, repeats = 2, top_counts = c(1, 2, 5),
                         keep_forest = FALSE, verbose = FALSE))
})

test_that("a single top count or a single column keeps the shapes of the result", {
    d <- selData(n = 24, p = 8, informative = 2, effect = 2, seed = 2)
    future::plan(future::sequential)
    cases <- list(list(x = d$x, counts = 5, top = 5L),
                  list(x = d$x[, 3, drop = FALSE], counts = NULL, top = 1L),
                  list(x = d$x, counts = 1, top = 1L))
    one <- replace(selWeightArgs, "check_size", 1)
    for (cs in cases) {
        sel <- suppressMessages(selRun(list(x = cs$x, y = d$y), folds = 2,
                                       repeats = 1, top_counts = cs$counts,
                                       keep_forest = FALSE,
                                       weights = one)$sel)
        info <- paste(ncol(cs$x), "columns, top", cs$top)
        expect_identical(dim(sel$fold_error), c(2L, 1L), info = info)
        expect_identical(dim(sel$fold_ranking), c(ncol(cs$x), 2L), info = info)
        expect_identical(nrow(sel$cv_error), 1L, info = info)
        expect_identical(unname(sel$top_count), rep(cs$top, 2L), info = info)
        expect_identical(nrow(sel$decision), ncol(cs$x), info = info)
    }
})

test_that("a rule that takes the grid's largest count says so", {
    d <- selData(n = 36, p = 12, informative = 8, effect = 1, seed = 9)
    future::plan(future::sequential)
    cases <- list(list(counts = c(1, 12), says = "the error curve gives no reason to drop any"),
                  list(counts = c(1, 6), says = "larger counts may do better"))
    for (cs in cases)
        expect_warning(suppressMessages(selRun(
            d, folds = 3, repeats = 1, top_counts = cs$counts, rule = "min",
            keep_forest = FALSE)), paste0("^top_counts: the rule chose the largest count of the grid, ",
                                          max(cs$counts), " variables; ", cs$says))
})

test_that("the chance share prints with two significant digits", {
    d <- selData(n = 24, p = 400, informative = 2, effect = 2, seed = 2)
    future::plan(future::sequential)
    sel <- suppressWarnings(suppressMessages(selRun(
        d, folds = 2, repeats = 1, top_counts = 1, keep_forest = FALSE)$sel))
    out <- capture.output(print(sel))
    expect_true(any(grepl("would be chosen in 0.25% of the folds", out,
                          fixed = TRUE)))
})
