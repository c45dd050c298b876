## On simulated data whose informative variables are known, the chosen
## count covers them and the frequencies tell them from the noise.

test_that("the informative variables of a seeded case are selected, and only they", {
    ## A seed whose margins are wide (frequencies of at least 0.9 against
    ## at most 0.1), so that a change in how the engine draws passes unless
    ## the selection got worse.
    sim <- simulate_wide(n = 60, p = 100, informative = 5, effect = 1.2,
                         seed = 4)
    future::plan(future::sequential)
    set.seed(4)
    sel <- select_variables(sim$x, sim$y, trees = 200, iterations = 40,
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

test_that("when no variable is stable enough the most frequent ones are taken, with a warning", {
    d <- selData(n = 30, p = 40, informative = 0, seed = 6)
    future::plan(future::sequential)
    expect_warning(sel <- selRun(d, folds = 3, repeats = 2, top_counts = c(1, 2),
                                 min_frequency = 1, keep_forest = FALSE)$sel,
                   "^min_frequency: no variable was chosen in 100% of the folds; selecting the most frequent ones")
    top <- max(sel$frequency)
    expect_lt(top, 1)
    expect_identical(sel$selected, names(sel$frequency)[sel$frequency == top])
})
