## Where a run keeps its trees: every tree its own slice, or the last tree
## alone, while the other trees grow in a worker's own record. Keeping every
## tree must change nothing else, and its last tree must be the one a run
## keeps alone, for every random source and thread count.

withoutRecord <- function(fit, record, flag) {
    fit[c(record, "call")] <- NULL
    fit$settings[[flag]] <- NULL
    fit
}

test_that("keeping every tree changes nothing else, and its last tree is the one kept alone", {
    sim <- simulate_wide(n = 50, p = 10, informative = 3, classes = 3, seed = 4)
    tr <- 1:35
    weights <- function(keep, rng, threads) {
        set.seed(8)
        fit <- learn_weights(sim$x, sim$y, trees = 7, iterations = 3, vars_per_tree = 3,
                             check_size = 3, keep_all_trees = keep, rng = rng,
                             threads = threads, verbose = FALSE)
        list(rest = withoutRecord(fit, "trees", "keep_all_trees"),
             trees = fit$trees, last = fit$trees, seed = .Random.seed)
    }
    curves <- function(keep, rng, threads) {
        set.seed(8)
        fit <- learn_curves(sim$x[tr, ], sim$y[tr], sim$x[-tr, ], sim$y[-tr], score = 10:1,
                            trees = 9, top_count = 6, vars_per_tree = 2, keep_forest = keep,
                            rng = rng, threads = threads)
        list(rest = withoutRecord(fit, c("forest", "last_tree"), "keep_forest"),
             trees = fit$forest, last = fit$last_tree, seed = .Random.seed)
    }
    cases <- expand.grid(run = c("weights", "curves"), rng = c("sequential", "streams"),
                         threads = 1:2, stringsAsFactors = FALSE)
    cases <- cases[cases$rng == "streams" | cases$threads == 1, ]
    runs <- list(weights = weights, curves = curves)
    for (i in seq_len(nrow(cases))) {
        run <- runs[[cases$run[i]]]
        label <- paste(cases[i, ], collapse = " ")
        all <- run(TRUE, cases$rng[i], cases$threads[i])
        alone <- run(FALSE, cases$rng[i], cases$threads[i])
        expect_identical(all$rest, alone$rest, label = label)
        expect_identical(all$seed, alone$seed, label = label)
        expect_identical(unique(all$trees$tree), seq_len(max(alone$last$tree)), label = label)
        lastOfAll <- all$trees[all$trees$tree == max(alone$last$tree), ]
        rownames(lastOfAll) <- NULL
        rownames(alone$last) <- NULL
        expect_identical(lastOfAll, alone$last, label = label)
    }
})
