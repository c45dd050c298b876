## Covers R/engine_weights.R, R/engine_weights_settings.R (columns that take a
## single value).
## Variables that take a single value can never split a node: learn_weights()
## leaves them out of the run, and the run is the one on the other columns.

test_that("columns with a single value are left out and ranked last", {
    sim <- simulate_wide(n = 40, p = 12, informative = 3, seed = 8)
    cases <- list(one = 5L, several = c(1L, 7L, 12L), adjacent = 3:4)
    for (rng in c("streams", "sequential")) for (name in names(cases)) {
        constant <- cases[[name]]
        # columns flat1, flat2, ... of one value each, at the given places
        wide <- sim$x
        wideNames <- colnames(sim$x)
        for (k in seq_along(constant)) {
            at <- constant[k]
            wide <- cbind(wide[, seq_len(at - 1L), drop = FALSE], k * 10,
                          wide[, at - 1L + seq_len(ncol(wide) - at + 1L), drop = FALSE])
            wideNames <- append(wideNames, paste0("flat", k), after = at - 1L)
        }
        colnames(wide) <- wideNames
        set.seed(6)
        expect_message(fit <- learn_weights(wide, sim$y, trees = 10, iterations = 6,
                                            check_period = 2, check_size = 4,
                                            vars_per_tree = 3, rng = rng),
                       sprintf("^left out %d variable", length(constant)))
        set.seed(6)
        ref <- learn_weights(sim$x, sim$y, trees = 10, iterations = 6,
                             check_period = 2, check_size = 4, vars_per_tree = 3,
                             rng = rng, verbose = FALSE)
        info <- paste(rng, name)
        flat <- paste0("flat", seq_along(constant))
        expect_identical(fit$weights[colnames(sim$x)], ref$weights, info = info)
        expect_identical(unname(fit$weights[flat]), rep(0, length(constant)),
                         info = info)
        expect_identical(fit$ranking, c(ref$ranking, flat), info = info)
        expect_identical(fit$left_out, flat, info = info)
        expect_identical(fit$trees, ref$trees, info = info)
        expect_identical(fit$mean_oob_error, ref$mean_oob_error, info = info)
    }
})

test_that("a top set as large as the usable variables is refused", {
    sim <- simulate_wide(n = 30, p = 6, informative = 2, seed = 2)
    x <- cbind(sim$x, flat = 1)
    expect_error(learn_weights(x, sim$y, check_size = 6, verbose = FALSE),
                 "^check_size: must be smaller than the number of variables that can split \\(6\\)")
    expect_error(learn_weights(sim$x, sim$y, check_size = 6, check_period = 2),
                 "^check_size: must be smaller")
    ## without a check the top set is never compared
    expect_silent(learn_weights(sim$x, sim$y, trees = 3, iterations = 2,
                                check_size = 6, check_period = 0, verbose = FALSE))
    ## the default stays below the usable count
    fit <- learn_weights(x, sim$y, trees = 3, iterations = 2, verbose = FALSE)
    expect_lt(fit$settings$check_size, 6L)
})

test_that("print says why the run ended and what still carries weight", {
    ## whole lines: on a narrower console they wrap (test-view-console.R)
    local_reproducible_output(width = 200)
    sim <- simulate_wide(n = 40, p = 30, informative = 3, seed = 4)
    x <- cbind(sim$x, flat = 2)
    set.seed(1)
    ran <- learn_weights(x, sim$y, trees = 5, iterations = 4, check_period = 2,
                         check_size = 25, verbose = FALSE)
    out <- capture.output(print(ran))
    expect_match(out, "1 take a single value and were left out", all = FALSE)
    expect_match(out, sprintf("^  %d of 31 variables have a weight above 0",
                              sum(ran$weights > 0)), all = FALSE)
    if (is.na(ran$stopped_at)) {
        expect_match(out, "ran out of iterations before the top 25 settled; the last checks kept",
                     all = FALSE)
        expect_match(out, paste(ran$stable_counts[["4"]], "of the top 25"), all = FALSE)
    }
    set.seed(1)
    off <- learn_weights(sim$x, sim$y, trees = 5, iterations = 3, check_period = 0,
                         verbose = FALSE)
    expect_match(capture.output(print(off)), "ran every iteration \\(no stability check\\)",
                 all = FALSE)
    expect_length(off$stable_counts, 0L)
    set.seed(3)
    settles <- learn_weights(sim$x, sim$y, trees = 5, iterations = 40, check_period = 1,
                             check_size = 1, verbose = FALSE)
    expect_false(is.na(settles$stopped_at))
    expect_match(capture.output(print(settles)),
                 sprintf("stopped at iteration %d: the top 1 variables were the same set",
                         settles$stopped_at), all = FALSE)
    expect_identical(settles$stable_counts[[as.character(settles$stopped_at)]], 1L)
})
