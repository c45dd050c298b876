## Data read where they are (integer and logical matrices, FBMs, big.matrix,
## sparse matrices) against the same data as a double matrix in memory:
## every procedure gives the identical result and leaves R's random stream
## where the matrix leaves it.

test_that("every procedure gives on each kind of data what it gives on the double matrix", {
    data <- kindData(11)
    test <- kindData(12, n = 15)
    score <- runif(ncol(data$x))
    weights <- function(x) learn_weights(x, data$y, zoom_size = 60, trees = 300,
                                         threads = 2, verbose = FALSE)
    set.seed(5)
    forest <- learn_weights(data$x, data$y, trees = 40, keep_all_trees = TRUE,
                            threads = 2, verbose = FALSE)
    for (kind in availableKinds()) {
        made <- suppressWarnings(kind$make(data$x))
        madeTest <- suppressWarnings(kind$make(test$x))
        both <- list(object = list(made$object, madeTest$object),
                     dense = list(made$dense, madeTest$dense))
        curves <- function(xs) learn_curves(xs[[1L]], data$y, xs[[2L]], test$y,
                                            score = score, trees = 25, top_count = 30,
                                            keep_forest = TRUE, threads = 2)
        runs <- list(
            weights = kindRuns(weights, made, 3),
            sequential = kindRuns(function(x) learn_weights(
                x, data$y, zoom_size = 60, trees = 200, rng = "sequential",
                verbose = FALSE), made, 4),
            curves = kindRuns(curves, both, 6),
            predict = kindRuns(function(x) predict(forest, x, type = "votes"), madeTest, 7))
        for (what in names(runs))
            expect_identical(runs[[what]]$got, runs[[what]]$want,
                             label = paste(kind$label, what))
    }
})

test_that("missing cells of each kind that stores them are missing cells, as in the double matrix", {
    data <- kindData(13, missing = 400)
    test <- kindData(14, n = 15, missing = 30)
    set.seed(5)
    forest <- learn_weights(data$x, data$y, trees = 40, keep_all_trees = TRUE,
                            threads = 2, verbose = FALSE)
    for (kind in availableKinds(missing = TRUE)) {
        made <- suppressWarnings(kind$make(data$x))
        madeTest <- suppressWarnings(kind$make(test$x))
        runs <- list(
            weights = kindRuns(function(x) learn_weights(
                x, data$y, zoom_size = 60, trees = 300, threads = 2, verbose = FALSE), made, 3),
            predict = kindRuns(function(x) predict(forest, x, type = "votes"), madeTest, 7))
        for (what in names(runs))
            expect_identical(runs[[what]]$got, runs[[what]]$want,
                             label = paste(kind$label, what))
    }
})

test_that("select_variables() on each kind of data is its selection on the double matrix", {
    data <- kindData(21, n = 36, p = 80)
    select <- function(x) select_variables(x, data$y, folds = 2, repeats = 1,
                                           top_counts = c(2, 6), shadows = 20,
                                           zoom_size = 30, trees = 200,
                                           verbose = FALSE)
    for (kind in availableKinds()) {
        made <- suppressWarnings(kind$make(data$x))
        runs <- kindRuns(select, made, 8)
        expect_identical(runs$got, runs$want, label = kind$label)
    }
})

test_that("the native reader gives every cell as the package's own reader does, missing ones as NA", {
    skip_if_not_installed("bigstatsr")
    skip_if_not_installed("bigmemory")
    x <- matrix(c(1, NA, 3, 4, 5, NA, 7, 8, 9), 3)
    code <- c(0, 1, 2, NA, rep(NA_real_, 252))
    coded <- bigstatsr::FBM.code256(3, 3, code = code)
    coded[] <- c(0L, 1L, 3L, 2L, 3L, 0L, 1L, 1L, 2L)
    path <- tempfile("bm")
    objects <- list(
        "FBM of integers" = bigstatsr::as_FBM(x, type = "integer"),
        "FBM of floats" = bigstatsr::as_FBM(x, type = "float"),
        "FBM of doubles" = bigstatsr::as_FBM(x),
        "FBM.code256" = coded,
        "file-backed big.matrix of shorts" = suppressWarnings(bigmemory::as.big.matrix(
            x, type = "short", backingfile = basename(path), backingpath = dirname(path),
            descriptorfile = paste0(basename(path), ".desc"))),
        "big.matrix of chars in memory" = suppressWarnings(
            bigmemory::as.big.matrix(x, type = "char")))
    for (name in names(objects)) {
        object <- objects[[name]]
        src <- quill:::inputSource(object, "x")
        want <- object[, ]
        storage.mode(want) <- "double"
        expect_identical(quill:::sourceColumns(src, c(3, 1)), want[, c(3, 1)], label = name)
        expect_identical(quill:::sourceColumns(quill:::keepRows(src, c(1L, 3L)), 2L),
                         want[c(1, 3), 2, drop = FALSE], label = paste(name, "rows"))
        expect_identical(quill:::scanSource(src)$missing,
                         as.integer(colSums(is.na(object[, ]))), label = name)
    }
})

test_that("a kind or a file that cannot be read is refused before any tree grows, saying why", {
    skip_if_not_installed("bigstatsr")
    skip_if_not_installed("bigmemory")
    skip_if_not_installed("Matrix")
    y <- factor(rep(1:2, 5))
    raw <- bigstatsr::FBM(10, 3, type = "raw", init = as.raw(1))
    lost <- bigstatsr::FBM(10, 3, init = 1)
    unlink(lost$bk)
    short <- bigstatsr::FBM(10, 3, init = 1)
    writeBin(double(10), short$bk)
    cases <- list(
        list(x = raw, message = "^x: is an FBM of raw bytes, which are no numbers"),
        list(x = lost, message = "^x: its backing file .* does not exist"),
        list(x = short, message = "^x: its backing file .* holds 80 bytes, fewer than the 240"),
        list(x = bigmemory::big.matrix(10, 3, type = "raw"),
             message = "^x: is a big.matrix of raw cells, which are no numbers"),
        list(x = Matrix::Matrix(matrix(1:30 + 0.5, 10)),
             message = "^x: is a dense dgeMatrix; give as.matrix\\(x\\)"))
    for (cs in cases)
        expect_error(learn_weights(cs$x, y, verbose = FALSE), cs$message)
})

test_that("columns that would not fit in memory are refused before they are read", {
    src <- quill:::newSource("FBM of double cells", 1e5, 1e6, NULL, NULL,
                             storage = list(kind = "file", path = "absent"))
    expect_error(quill:::checkColumnMemory(src, 5000, "the weighting run", memory = 2e9),
                 paste("^reading 5,000 columns of the FBM of double cells as doubles for the",
                       "weighting run needs about 4 GB of memory, more than the 2 GB available"))
    ## the call's reading travels with the source
    src$memory <- function() 2e9
    expect_error(quill:::checkColumnMemory(src, 5000, "the weighting run"), "the 2 GB available")
})
