## The native screen of learn_weights(): every variable's one-variable
## trees against the literal R reference on the same bootstrap counts, the
## bootstrap samples themselves, and figures that depend neither on the
## threads, the blocks, the columns screened with a variable nor the
## storage of the matrix.

screenFixture <- function(seed, n = 30, p = 8, classes = 2, missing = 0, discrete = FALSE,
                          unequal = FALSE) {
    sim <- simulate_wide(n = n, p = p, informative = 3, classes = classes, effect = 1,
                         seed = seed)
    x <- sim$x
    set.seed(seed)
    # Unequal classes: a third of the others' samples join the first.
    if (unequal) {
        others <- which(sim$y != levels(sim$y)[1])
        sim$y[others[seq_len(length(others) %/% 3)]] <- levels(sim$y)[1]
    }
    # Few values: equal values, equal cuts and tied leaves, every tie rule.
    if (discrete) x[] <- round(x / 2)
    if (missing > 0) x[sample(length(x), missing)] <- NA
    list(x = x, y = sim$y, K = classes)
}

## The kernel's figures and R's state after it, and the reference's from the
## same bootstrap counts and stream key.
screenAgainstReference <- function(d, settings, seed, columns = seq_len(ncol(d$x)),
                                   threads = 2L) {
    settings$keep_bag_counts <- TRUE
    set.seed(seed)
    key <- lit_stream_key()
    set.seed(seed)
    got <- quill:::screenKernel(d, columns, settings, threads)
    afterCall <- .Random.seed
    n <- nrow(d$x)
    bags <- if (settings$shared_bags) matrix(got$bag_counts, n)
            else array(got$bag_counts, c(n, settings$trees, length(columns)))
    want <- lit_screen(d$x, d$y, bags, key, settings, columns)
    set.seed(seed)
    runif(2)
    list(got = got[c("listings", "error_sum", "gini_sum", "score")],
         want = want[c("listings", "error_sum", "gini_sum", "score")],
         bags = bags, seedMoved = identical(afterCall, .Random.seed))
}

screenCases <- list(
    list(label = "defaults, two classes", data = list(), settings = list()),
    list(label = "three classes", data = list(classes = 3), settings = list(trees = 4L)),
    list(label = "equal values", data = list(discrete = TRUE, n = 40),
         settings = list(trees = 6L)),
    list(label = "missing cells", data = list(missing = 30), settings = list()),
    list(label = "missing cells, four classes", data = list(missing = 40, classes = 4, n = 40),
         settings = list(trees = 3L)),
    list(label = "missing and equal values", data = list(missing = 25, discrete = TRUE),
         settings = list(trees = 5L)),
    list(label = "bounded trees, Gini score", data = list(discrete = TRUE),
         settings = list(trees = 4L, max_splits = 2L, node_size = 3L, score = "gini")),
    list(label = "stumps on every split", data = list(classes = 3, missing = 10),
         settings = list(max_splits = 1L, node_size = 0L, score = "gini")),
    list(label = "class-weighted error", data = list(classes = 3, missing = 20),
         settings = list(trees = 4L, score = "weighted_error")),
    list(label = "shared bags", data = list(missing = 15),
         settings = list(trees = 4L, shared_bags = TRUE)),
    list(label = "balanced draws of unequal classes", data = list(unequal = TRUE, missing = 10),
         settings = list(trees = 4L, balanced_classes = TRUE)),
    list(label = "balanced draws, three unequal classes, Gini stumps",
         data = list(classes = 3, unequal = TRUE, n = 40),
         settings = list(trees = 3L, max_splits = 1L, score = "gini", balanced_classes = TRUE)))

test_that("the screen's trees are the literal reference's, draw for draw", {
    for (cs in screenCases) for (seed in c(4, 21)) {
        d <- do.call(screenFixture, c(list(seed = seed), cs$data))
        settings <- do.call(quill:::screenSettings, cs$settings)
        out <- screenAgainstReference(d, settings, seed)
        info <- paste(cs$label, "seed", seed)
        expect_identical(out$got, out$want, info = info)
        # the call draws the key of its streams: two uniforms of R's
        expect_true(out$seedMoved, info = info)
    }
    # a subset of the columns, in the order given
    d <- screenFixture(8, p = 10, missing = 12)
    out <- screenAgainstReference(d, quill:::screenSettings(), 8, columns = c(9L, 2L, 3L, 7L))
    expect_identical(out$got, out$want)
})

test_that("every screen tree grows on a bootstrap sample of every class", {
    d <- screenFixture(6, n = 24, p = 5, classes = 3)
    for (shared in c(FALSE, TRUE)) {
        out <- screenAgainstReference(d, quill:::screenSettings(4L, shared_bags = shared), 6)
        bags <- matrix(out$bags, nrow(d$x))
        expect_true(all(colSums(bags) == nrow(d$x)), info = paste("shared", shared))
        expect_true(all(colSums(bags == 0) > 0), info = paste("shared", shared))
        for (k in levels(d$y))
            expect_true(all(colSums(bags[d$y == k, , drop = FALSE]) > 0),
                        info = paste("shared", shared, "class", k))
        # the trees of one variable draw samples of their own
        expect_false(any(duplicated(t(bags))), info = paste("shared", shared))
    }
})

test_that("the figures depend neither on threads, blocks, neighbours nor storage", {
    d <- screenFixture(13, n = 36, p = 23, classes = 3, missing = 40, discrete = TRUE)
    settings <- quill:::screenSettings(3L)
    run <- function(d, columns = seq_len(ncol(d$x)), threads = 1L, block = NULL) {
        set.seed(13)
        res <- if (is.null(block)) quill:::screenKernel(d, columns, settings, threads)
               else quill:::screenKernel(d, columns, settings, threads, block_columns = block)
        res$bag_counts <- NULL
        c(res, list(seed = .Random.seed))
    }
    base <- run(d)
    threadCounts <- if (identical(Sys.getenv("NOT_CRAN"), "true")) 2:3 else 2L
    for (threads in threadCounts) for (block in c(1L, 4L, 7L))
        expect_identical(run(d, threads = threads, block = block), base,
                         info = sprintf("%d threads, blocks of %d", threads, block))
    subset <- c(3L, 4L, 11L, 20L)
    alone <- run(d, columns = subset, threads = 2L, block = 2L)
    for (name in c("listings", "error_sum", "gini_sum"))
        expect_identical(alone[[name]], base[[name]][subset], info = name)
    whole <- d
    whole$x <- d$x + 0
    storage.mode(whole$x) <- "integer"
    asDouble <- whole
    storage.mode(asDouble$x) <- "double"
    expect_identical(run(whole, threads = 2L, block = 3L), run(asDouble))
    flags <- d
    flags$x <- d$x > 0
    flagsAsDouble <- flags
    flagsAsDouble$x <- flags$x + 0
    expect_identical(run(flags, threads = 2L), run(flagsAsDouble))
})

test_that("variables no tree can split count no listing", {
    d <- screenFixture(3, n = 20, p = 4)
    d$x[, 2] <- 1           # one value
    d$x[, 3] <- NA          # no value at all
    d$x[-(1:2), 4] <- NA    # two values at most, one of them missing in most bags
    d$x[1:2, 4] <- c(0, 1)
    out <- screenAgainstReference(d, quill:::screenSettings(6L), 3)
    expect_identical(out$got, out$want)
    expect_identical(out$got$listings[2:3], c(0L, 0L))
    expect_identical(out$got$score[2:3], c(-0.5, -0.5))
    expect_true(out$got$listings[1] == 6L)
})

test_that("the native screen refuses what it cannot read", {
    d <- screenFixture(2)
    s <- quill:::screenSettings()
    expect_error(quill:::screenKernel(d, 0L, s, 1L), "^x: column 0 does not exist")
    expect_error(quill:::screenKernel(d, 9L, s, 1L), "^x: column 9 does not exist")
    bad <- d
    bad$x <- as.character(d$x)
    dim(bad$x) <- dim(d$x)
    expect_error(quill:::screenKernel(bad, 1L, s, 1L), "^x: must be a numeric, integer or logical matrix")
    empty <- d
    empty$y <- factor(d$y, levels = c(levels(d$y), "none"))
    empty$K <- 3L
    expect_error(quill:::screenKernel(empty, 1L, s, 1L), "^y: class 3 has no sample")
    for (wrong in list(list(trees = 0L), list(max_splits = -1L), list(node_size = -2L)))
        expect_error(quill:::screenKernel(d, 1:2, modifyList(s, wrong), 1L),
                     "^the settings of the screen are out of range")
})
