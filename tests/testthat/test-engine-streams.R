## Covers R/engine_weights.R, R/engine_curves.R (the per-tree streams of their
## native runs).
## The per-tree random streams: the generator against its published answers,
## and the R functions' results independent of the number of threads.

test_that("Philox4x32-10 gives its published known answers", {
    block <- function(counter, key)
        call_routine("quill_test_philox", list(counter = counter, key = key,
                                                block = double(4)))$block
    word <- function(h) sum(strtoi(substring(h, 1:8, 1:8), 16L) * 16^(7:0))
    words <- function(...) vapply(c(...), word, 0, USE.NAMES = FALSE)
    expect_identical(block(c(0, 0, 0, 0), c(0, 0)),
                     words("6627e8d5", "e169c58d", "bc57ac4c", "9b00dbd8"))
    ones <- rep(2^32 - 1, 4)
    expect_identical(block(ones, ones[1:2]),
                     words("408f276d", "41c83b0e", "a20bc7c6", "6d5451fd"))
})

test_that("a tree stream gives uniforms in (0, 1) that depend on its numbers only", {
    stream <- function(first, second, count = 1000L, key = c(12345, 678))
        call_routine("quill_test_tree_stream",
                     list(key = key, first = first, second = second, count = count,
                          uniforms = double(count)))$uniforms
    u <- stream(3, 7)
    expect_true(all(u > 0 & u < 1))
    expect_identical(stream(3, 7, 10), u[1:10])
    expect_false(isTRUE(all.equal(stream(3, 8), u)))
    expect_false(isTRUE(all.equal(stream(3, 7, key = c(12346, 678)), u)))
    expect_lt(abs(mean(u) - 0.5), 0.05)
})

streamCases <- list(
    list(trees = 12, iterations = 6, vars_per_tree = 3, check_period = 2,
         check_size = 4),
    list(trees = 9, iterations = 5, vars_per_tree = 2, check_period = 0,
         check_size = 3, keep_all_trees = TRUE, keep_bag_counts = TRUE),
    list(trees = 10, iterations = 8, vars_per_tree = 5, check_period = 1,
         check_size = 2, class_weighted = TRUE),
    # the native screen before the weighting run
    list(trees = 8, iterations = 3, zoom_size = 6, screen_listings = 4,
         class_weighted = TRUE))

seededWeights <- function(sim, settings, threads, seed) {
    set.seed(seed)
    fit <- do.call(learn_weights, c(list(sim$x, sim$y), settings,
                                    list(threads = threads, verbose = FALSE)))
    fit$call <- NULL
    fit$settings$threads <- NULL
    list(fit = fit, seed = .Random.seed)
}

test_that("learn_weights gives the same result on any number of threads", {
    threadCounts <- if (identical(Sys.getenv("NOT_CRAN"), "true")) 1:3 else 1:2
    for (i in seq_along(streamCases)) for (seed in c(3, 11)) {
        sim <- simulate_wide(n = 30 + 10 * i, p = 15, informative = 3,
                             classes = 1 + i, seed = seed)
        runs <- lapply(threadCounts, function(k)
            seededWeights(sim, streamCases[[i]], k, seed))
        for (k in seq_along(runs)[-1])
            expect_identical(runs[[k]], runs[[1]],
                             label = sprintf("case %d seed %g threads %d", i, seed,
                                             threadCounts[k]))
        # The call draws the key of its streams, and its screen the key of
        # its own: two uniforms of R's each.
        set.seed(seed); runif(if (is.null(streamCases[[i]]$zoom_size)) 2 else 4)
        expect_identical(runs[[1]]$seed, .Random.seed)
    }
})

test_that("learn_curves gives the same result on any number of threads", {
    threadCounts <- if (identical(Sys.getenv("NOT_CRAN"), "true")) 1:3 else 1:2
    cases <- list(list(trees = 15, top_count = 6, vars_per_tree = 2),
                  list(trees = 8, top_count = 3, vars_per_tree = 3),
                  list(trees = 12, top_count = 10, vars_per_tree = 4,
                       class_prior = "balanced", class_weighted = TRUE))
    for (i in seq_along(cases)) for (seed in c(5, 17)) {
        sim <- simulate_wide(n = 60, p = 12, informative = 3, classes = 2 + (i == 3),
                             seed = seed)
        tr <- 1:40
        runs <- lapply(threadCounts, function(k) {
            set.seed(seed)
            # case 2 is a fixed list, which learn_curves() warns about
            cur <- suppressWarnings(
                do.call(learn_curves, c(list(sim$x[tr, ], sim$y[tr],
                                             sim$x[-tr, ], sim$y[-tr],
                                             score = ncol(sim$x):1),
                                        cases[[i]], list(threads = k))))
            cur$call <- NULL
            cur$settings$threads <- NULL
            list(cur = cur, seed = .Random.seed)
        })
        for (k in seq_along(runs)[-1])
            expect_identical(runs[[k]], runs[[1]],
                             label = sprintf("case %d seed %g threads %d", i, seed,
                                             threadCounts[k]))
    }
})

test_that("the streams and the sequential stream are both offered, and named", {
    sim <- simulate_wide(n = 30, p = 10, informative = 2, seed = 1)
    set.seed(2)
    a <- learn_weights(sim$x, sim$y, trees = 5, iterations = 3, verbose = FALSE)
    set.seed(2)
    b <- learn_weights(sim$x, sim$y, trees = 5, iterations = 3, rng = "sequential",
                       verbose = FALSE)
    expect_identical(a$settings$rng, "streams")
    expect_identical(b$settings$rng, "sequential")
    expect_identical(b$settings$threads, 1L)
    expect_false(identical(a$weights, b$weights))
    expect_error(learn_weights(sim$x, sim$y, rng = "fast"), "^rng: must be one of")
    expect_error(learn_weights(sim$x, sim$y, threads = 0), "^threads: must be at least 1")
    expect_warning(learn_weights(sim$x, sim$y, trees = 3, iterations = 2,
                                 rng = "sequential", threads = 2, verbose = FALSE),
                   "^threads: rng = \"sequential\"")
    old <- options(quill.threads = 2)
    on.exit(options(old))
    expect_identical(learn_weights(sim$x, sim$y, trees = 3, iterations = 2,
                                   verbose = FALSE)$settings$threads, 2L)
})

test_that("many short calls on changing thread counts all finish alike", {
    # Each call may start workers, and workers started between two calls
    # must not take part in a job that has ended.
    sim <- simulate_wide(n = 40, p = 30, informative = 3, seed = 9)
    threadCounts <- if (identical(Sys.getenv("NOT_CRAN"), "true")) 1:4 else 1:2
    weightsOf <- function(threads) {
        set.seed(1)
        learn_weights(sim$x, sim$y, trees = 17, iterations = 2, threads = threads,
                      verbose = FALSE)$weights
    }
    ref <- weightsOf(1L)
    for (i in 1:60)
        expect_identical(weightsOf(threadCounts[1L + i %% length(threadCounts)]), ref)
})
