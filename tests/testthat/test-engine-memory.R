## Work beyond the memory available is refused before anything is
## allocated, naming what drives the need and what to lower.  The cases
## give the memory and the data's shape; nothing large is allocated.

## Data of n samples and p columns, as the settings and the estimate read
## them (no values).
shape <- function(n, p, K = 2L)
    list(n = as.integer(n), p = as.integer(p), K = K, constant = logical(p),
         y = factor(rep_len(seq_len(K), n)))

inProcess <- list(workers = 1L, here = TRUE, copies = FALSE)

weightsCase <- function(n, p, ..., threads = 4L, tasks = inProcess, source = NULL) {
    d <- c(shape(n, p), list(source = source))
    given <- list(..., verbose = FALSE)
    asked <- quill:::askWeights(replace(quill:::weightsDefaults, names(given), given))
    s <- quill:::weightsSettings(d, asked)
    s$threads <- as.integer(threads) # beyond the cap of a small machine
    quill:::weightsNeed(d, s, tasks)
}

test_that("the bound names the largest part, the whole, and what it was compared with", {
    bound <- quill:::checkMemory
    total <- function(bytes, figure) structure(bytes, figure = figure)
    cases <- list(
        list(c(trees = 6e10, iterations = 1e3), 2.5e10,
             "^trees: the records of these settings need about 60 GB of memory, more than the 25 GB available; lower trees$"),
        list(c(trees = 1e3, iterations = 3e9, node_capacity = 2e9), 4e9,
             "^iterations: .*about 3 GB of memory \\(the call 5 GB in all\\), more than the 4 GB available; lower iterations$"),
        list(c(n = 16e8), total(1e9, "total"), "^n: .*1.6 GB.*the 1 GB this machine has; lower n$"),
        list(c(k = 3e8), total(2e8, "available"), "^k: .*300 MB.*the 200 MB available"))
    for (case in cases)
        expect_error(bound(case[[1]], memory = case[[2]]), case[[3]],
                     info = names(case[[1]])[1])
    expect_identical(bound(c(trees = 3e8, iterations = 5), memory = 1e9), 3e8 + 5)
    ## where the memory cannot be read, only R's length limits apply
    expect_identical(bound(c(trees = 6e10), memory = NA_real_), 6e10)
    ## a small need passes without a reading
    expect_identical(bound(c(k = 2000), memory = function() stop("read")), 2000)
})

test_that("the available memory is read from MemAvailable, else the total, once per call", {
    info <- tempfile()
    on.exit(unlink(info))
    cases <- list(
        list(c("MemTotal:       24000000 kB", "MemFree:  100 kB",
               "MemAvailable:   12000000 kB"), 12000000 * 1024, "available"),
        list(c("MemTotal:       24000000 kB", "MemFree:  100 kB"), 24000000 * 1024, "total"),
        list(c("SwapTotal: 100 kB"), NA_real_, NULL),
        list(character(), NA_real_, NULL))
    for (case in cases) {
        writeLines(case[[1]], info)
        memory <- quill:::availableMemory(info)
        expect_equal(as.vector(memory), case[[2]], info = case[[1]][1])
        expect_identical(attr(memory, "figure"), case[[3]])
    }
    expect_identical(quill:::availableMemory(file.path(info, "absent")), NA_real_)
    reads <- 0
    reading <- quill:::memoryReading(function() { reads <<- reads + 1; 5e8 })
    for (i in 1:3) expect_error(quill:::checkMemory(c(x = 1e9), reading), "500 MB available")
    expect_identical(reads, 1)
})

test_that("the estimate names the parts that grow with the data and each setting", {
    ## settings and sizes -> the part that drives the need, its message
    cases <- list(
        list(weightsCase(200, 2e6), "result",
             "^x: the result's tables of 2,000,000 variables need about 400 MB of memory \\(the call .* in all\\), more than the 100 MB available; pass fewer columns$"),
        list(weightsCase(2000, 1e6, score = "weights"), "zoom",
             "^x: the sort orders of 1,000,000 variables on 2,000 samples need about 8.1 GB.*let a screen keep zoom_size of them"),
        list(weightsCase(20000, 2e5, zoom_size = 1e5), "zoom",
             "^zoom_size: the sort orders of the zoom's 100,000 variables on 20,000 samples need about 8.01 GB.*; lower zoom_size$"),
        list(weightsCase(1e6, 3000, vars_per_tree = 200, threads = 16), "threads",
             "^threads: the work space of 16 threads on 1,000,000 samples needs about 30.1 GB.*; use fewer threads$"),
        list(weightsCase(1e4, 3000, trees = 1e5, keep_bag_counts = TRUE), "keep_bag_counts",
             "^keep_bag_counts: the bag counts of 100,000 trees on 10,000 samples need about 8 GB"),
        list(weightsCase(1e4, 3000, keep_all_trees = TRUE, trees = 5e4), "keep_all_trees",
             "^keep_all_trees: the records of 50,000 trees of 19,999 nodes need about 32 GB"),
        list(weightsCase(2000, 1e6, rng = "sequential"), "screen",
             "^rng: the sort orders of the screen's 1,000,000 variables on 2,000 samples need about 8.34 GB.*; use rng = \"streams\", whose screen keeps no sort orders, or pass fewer columns$"),
        list(weightsCase(200, 3000, trees = 1e8), "trees",
             "^trees: the records of 100,000,000 trees need about 35.2 GB"))
    for (case in cases) {
        need <- case[[1]]
        expect_identical(names(need)[which.max(need)], case[[2]], info = case[[3]])
        expect_error(quill:::checkMemory(need, memory = 1e8), case[[3]])
    }
    ## data read where they are: their zoom is read as doubles
    fbm <- quill:::newSource("FBM of double cells", 20000, 2e5, NULL, NULL,
                             storage = list(kind = "file"), local = TRUE)
    expect_error(quill:::checkMemory(weightsCase(20000, 2e5, zoom_size = 1e5, source = fbm),
                                     memory = 1e8),
                 "^zoom_size: the columns as doubles and sort orders of the zoom's 100,000 variables on 20,000 samples need about 24 GB.*; lower zoom_size$")
    ## and so are all columns of the screen of R's generator, a weighting run
    fbm <- quill:::newSource("FBM of double cells", 2000, 1e6, NULL, NULL,
                             storage = list(kind = "file"), local = TRUE)
    expect_error(quill:::checkMemory(weightsCase(2000, 1e6, rng = "sequential", source = fbm),
                                     memory = 1e8),
                 "^rng: the columns as doubles and sort orders of the screen's 1,000,000 variables on 2,000 samples need about 24.3 GB")
    ## the screen as futures: a copy of every column in chunks
    workers <- list(workers = 4L, here = TRUE, copies = TRUE)
    need <- weightsCase(2000, 1e6, tasks = workers)
    expect_identical(names(need)[which.max(need)], "screen_chunks")
    expect_error(quill:::checkMemory(need, memory = 1e8),
                 "^x: the screen's chunks of columns for the 4 workers of the future plan need about 48 GB.*; use fewer workers, or plan\\(sequential\\)")
    ## the screen's parts: every usable variable, and the zoom it keeps
    need <- weightsCase(200, 1e6, threads = 2)
    expect_equal(need[["screen"]], 56 * 1e6)
    expect_equal(need[["zoom"]], (4 * 200 + 100) * 2000)
    expect_identical(weightsCase(200, 500)[["screen"]], 0)
})

test_that("the screen's work space and the workers' copies follow the kind of data", {
    ## kind -> bytes per column that a worker of another process receives
    n <- 100L
    p <- 3000L
    x <- matrix(round(stats::runif(n * p, 0, 20)), n, p)
    sparse <- x + 1
    sparse[-(1:10), ] <- 0 # 10 entries in every column
    kinds <- list(
        list("double matrix", NULL, function() x, 8 * n),
        list("integer matrix", NULL, function() `storage.mode<-`(x, "integer"), 4 * n),
        list("FBM (read by each worker)", "bigstatsr", function() bigstatsr::as_FBM(x), 0),
        list("big.matrix in memory (read by R)", "bigmemory",
             function() bigmemory::as.big.matrix(x), 8 * n),
        list("file-backed big.matrix", "bigmemory",
             function() bigMatrixOf("double", TRUE)(x)$object, 0),
        list("dgCMatrix", "Matrix", function() methods::as(sparse, "CsparseMatrix"),
             (4 + 8) * 10))
    old <- options(quill.future_columns = 100)
    on.exit(options(old))
    plans <- list(separate = list(workers = 4L, here = TRUE, copies = TRUE),
                  forked = list(workers = 4L, here = TRUE, copies = FALSE))
    flat <- weightsCase(n, p, threads = 2)
    for (kind in kinds) {
        if (!is.null(kind[[2]]) && !requireNamespace(kind[[2]], quietly = TRUE)) next
        src <- quill:::inputSource(kind[[3]](), "x")
        d <- c(shape(n, p), list(source = src))
        expect_equal(quill:::shippedColumnBytes(d), kind[[4]], tolerance = 0.01,
                     info = kind[[1]])
        ## chunks: copied here, and twice more in a worker of its own process
        for (plan in names(plans))
            expect_equal(weightsCase(n, p, threads = 2, tasks = plans[[plan]],
                                     source = src)[["screen_chunks"]],
                         kind[[4]] * p * (if (plan == "separate") 3 else 1),
                         tolerance = 0.01, info = paste(kind[[1]], plan))
        need <- weightsCase(n, p, threads = 2, source = src)
        expect_identical(need[["screen_chunks"]], 0, info = kind[[1]])
        ## a source's zoom as doubles beside its sort orders, and per thread
        ## the block its screen converts
        read <- !is.null(src)
        expect_equal(need[["zoom"]] / flat[["zoom"]],
                     if (read) (12 * n + 100) / (4 * n + 100) else 1, info = kind[[1]])
        grown <- need[["threads"]] - flat[["threads"]]
        if (read) expect_gt(grown, 2 * 0.98 * 2^22) else expect_identical(grown, 0)
        ## a selection's four workers of their own processes each hold what
        ## they receive twice, and the caller once: the data (the shadows
        ## stay in the calling process, whose runs on all samples use them)
        s <- quill:::selectionSettings(d, quill:::selectionDefaults, list())
        tasks <- function(plan) quill:::selectionNeed(d, s, plans[[plan]])[["tasks"]]
        expect_equal(tasks("separate") - tasks("forked"),
                     (2 * 4 + 1) * kind[[4]] * p,
                     tolerance = 0.01, info = kind[[1]])
    }
})

test_that("the forests' estimate names the test set, the kept forest and the lists", {
    d <- shape(200, 5000)
    curvesCase <- function(testSamples, ...) {
        test <- list(n = testSamples, y = factor(rep_len(1:2, 2)))
        given <- list(...)
        a <- quill:::askCurves(replace(quill:::curvesDefaults, names(given), given))
        s <- quill:::curvesSettings(d, test, a)
        s$threads <- 4L
        quill:::curvesNeed(d, test, s)
    }
    cases <- list(
        list(curvesCase(1e8), "votes",
             "^xtest: the votes of 100,000,000 test and 200 training samples need about"),
        list(curvesCase(100, trees = 1e6, keep_forest = TRUE), "keep_forest",
             "^keep_forest: the records of 1,000,000 trees of 399 nodes need about 12.8 GB"),
        list(curvesCase(100, trees = 2e9), "trees", "^trees: the records of 2,000,000,000 trees"))
    for (case in cases) {
        need <- case[[1]]
        expect_identical(names(need)[which.max(need)], case[[2]])
        expect_error(quill:::checkMemory(need, memory = 1e8), case[[3]])
    }
})

test_that("a copy into a double matrix is refused before it is made", {
    ## compact row names: the shape of a large data frame, unallocated
    frame <- structure(list(a = 1:3, b = c(1, 2, 3)), names = c("a", "b"),
                       row.names = c(NA, -1e8L), class = "data.frame")
    message <- "^x: the copy of x as a double matrix \\(200,000,000 cells\\) needs about 2.4 GB of memory, more than the 1 GB available; pass x as a double matrix, which is read in place$"
    expect_equal(sum(quill:::conversionNeed(frame, "x")), 2.4e9)
    expect_error(quill:::asDataMatrix(frame, "x", memory = 1e9), message)
    expect_identical(sum(quill:::conversionNeed(matrix(0, 2, 2), "x")), 0)
    ## the test set is converted under the training data's reading
    d <- quill:::prepareTraining(matrix(rnorm(40), 20), rep(1:2, 10))
    d$memory <- function() 1e9
    names(frame) <- d$vars
    expect_error(quill:::prepareTest(frame, 1:2, d, c("1", "2")),
                 "^xtest: the copy of xtest as a double matrix")
    ## an integer matrix is read where it is: its source keeps the reading
    whole <- 1:1e9
    dim(whole) <- c(1e4L, 1e5L)
    m <- quill:::asDataMatrix(whole, "x", memory = function() 1e9)
    expect_null(m$x)
    expect_error(quill:::sourceColumns(m$source, 1:20000, "the weighting run"),
                 "^reading 20,000 columns of the integer matrix as doubles for the weighting run needs about 1.6 GB of memory, more than the 1 GB available")
})

test_that("data made from checked data are counted by the call that made them", {
    need <- function(d, s) stop("counted again")
    expect_silent(quill:::checkCallMemory(need, list(n = 2L), list()))
    expect_error(quill:::checkCallMemory(need, list(memory = function() 1), list()),
                 "counted again")
    ## the user's data carry the call's reading; folds and shadows none
    d <- quill:::prepareTraining(matrix(rnorm(40), 20), rep(1:2, 10))
    expect_true(is.function(d$memory))
    expect_null(quill:::madeTraining(d$x, d$y, d$vars)[["memory"]])
})

test_that("every entry checks its whole need against the call's reading before it allocates", {
    ## the data's shape with a small reading: each entry stops at its check,
    ## before it reads any value
    d <- c(shape(200, 2e6), list(memory = function() 1e8))
    big <- c(shape(1e5, 2000), list(memory = function() 1e8))
    weights <- quill:::askWeights(replace(quill:::weightsDefaults, "verbose", list(FALSE)))
    curves <- quill:::askCurves(quill:::curvesDefaults)
    cases <- list(
        list(quote(quill:::weightsSettings(d, weights)),
             "^x: the result's tables of 2,000,000 variables need about"),
        list(quote(quill:::curvesSettings(d, list(n = 1e8, y = d$y), curves)),
             "^xtest: the votes of 100,000,000 test and 200 training samples"),
        list(quote(quill:::selectVariables(d, quill:::selectionDefaults, list())),
             "^shadows: 2,000,000 shadows and the runs with them on 200 samples need about"),
        list(quote(quill:::confirmCandidates(big, paste0("V", 1:2000), list(), 1L)),
             "^confirm: the confirmation of 2,000 candidates"))
    for (case in cases)
        expect_error(eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
    ## data made from them carry no reading: their runs were counted
    d$memory <- NULL
    expect_identical(quill:::weightsSettings(d, weights)$zoom_size, 2000L)
})

test_that("the selection's estimate names the shadows, the tasks at once and the confirmation", {
    selectionCase <- function(n, p, workers = 1L, copies = FALSE, here = TRUE, ...) {
        d <- shape(n, p)
        a <- replace(quill:::selectionDefaults, names(list(...)), list(...))
        s <- quill:::selectionSettings(d, a, list())
        quill:::selectionNeed(d, s, list(workers = workers, here = here, copies = copies))
    }
    cases <- list(
        list(selectionCase(1e5, 2000, shadows = 0), "tasks",
             "^x: a task holding a fold's copy of x \\(80,000 x 2,000 cells\\) needs about"),
        list(selectionCase(1e5, 2000, shadows = 2000), "shadows",
             "^shadows: 2,000 shadows and the runs with them on 100,000 samples need about"),
        list(selectionCase(200, 1e6, workers = 8L, copies = TRUE), "tasks",
             "^x: 8 tasks at once \\(one per worker of the future plan\\), each holding a fold's copy of x \\(160 x 1,000,000 cells\\) need about .*; use fewer workers or fewer columns$"),
        list(selectionCase(1e6, 100, shadows = 100, folds = 2), "forest",
             "^keep_forest: the records of the final forest need about 12.8 GB .*; use keep_forest = FALSE$"),
        list(selectionCase(4e5, 2000, shadows = 2000, here = FALSE), "shadows",
             "^shadows: 2,000 shadows and the runs with them on 400,000 samples need about .*; lower shadows$"))
    for (case in cases) {
        need <- case[[1]]
        expect_identical(names(need)[which.max(need)], case[[2]])
        expect_error(quill:::checkMemory(need, memory = 1e8), case[[3]])
    }
    ## workers on other machines hold nothing here; on this one, a copy each
    apart <- selectionCase(200, 1e5, workers = 4L, here = FALSE)
    local <- selectionCase(200, 1e5, workers = 4L, copies = TRUE)
    expect_identical(apart[["tasks"]], 0)
    expect_gt(local[["tasks"]], 4 * 2 * 8 * 200 * 1e5)
    ## the data beside their shadows, one run at a time on all samples
    shadowed <- selectionCase(4e5, 2000, shadows = 2000, here = FALSE)
    expect_gt(shadowed[["shadows"]], 8 * 4e5 * (2000 + 2000))
    d <- shape(1e5, 2000)
    need <- quill:::confirmationNeed(d, paste0("V", 1:2000),
                                     list(verbose = FALSE), 4L)
    expect_error(quill:::checkMemory(need, memory = 1e8),
                 "^confirm: the confirmation of 2,000 candidates among 2,000 permuted copies needs about .*; use confirm = FALSE$")
    ## ten copies of every candidate on few samples, however many candidates
    need <- quill:::confirmationNeed(shape(1000, 5000), paste0("V", 1:2000),
                                     list(verbose = FALSE), 4L)
    expect_error(quill:::checkMemory(need, memory = 1e8),
                 "^confirm: the confirmation of 2,000 candidates among 20,000 permuted copies")
    expect_gt(need[["confirm"]], 3 * 8 * 1000 * 22000)
})

test_that("the functions refuse settings beyond the memory before allocating", {
    skip_on_cran()
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "the sanitizer's shadow memory needs the address space")
    skip_if(!nzchar(Sys.which("bash")), "needs bash")
    memory <- quill:::availableMemory()
    ## every case needs more than 30 GB
    skip_if(is.na(memory) || memory > 3e10, "needs a machine with a known memory below 30 GB")
    big <- .Machine$integer.max
    cases <- list(
        list(sprintf("learn_weights(x, y, trees = %d, verbose = FALSE)", big), "^trees: the records"),
        list(sprintf("learn_weights(x, y, iterations = %d, verbose = FALSE)", big - 1L),
             "^iterations: the records"),
        list(sprintf("learn_curves(x, y, x, y, score = 1:3, trees = %d)", big), "^trees: the records"),
        list(sprintf("uniform_weights(%d)", big), "^n: the records"),
        list(sprintf("draw_variables(c(1, 2), %d)", big), "^k: the records"))
    ## In a child R with little address space an allocation the bound
    ## missed fails there, instead of filling this machine's memory.
    lib <- dirname(find.package("quill"))
    for (case in cases) {
        code <- paste0(".libPaths(c(", deparse(lib), ", .libPaths())); library(quill);",
                       "set.seed(1); x <- matrix(rnorm(60), 20); y <- rep(1:2, 10);",
                       "cat('MESSAGE:', tryCatch({", case[[1]], "; 'not refused'},",
                       "error = function(e) conditionMessage(e)), '\\n')")
        cmd <- paste("ulimit -v 3000000;", shQuote(file.path(R.home("bin"), "Rscript")),
                     "-e", shQuote(code))
        out <- suppressWarnings(system2("bash", c("-c", shQuote(cmd)), stdout = TRUE,
                                        stderr = TRUE))
        msg <- sub("^MESSAGE: ", "", grep("^MESSAGE:", out, value = TRUE))
        expect(length(msg) == 1L && grepl(case[[2]], msg),
               sprintf("%s: %s", case[[1]], paste(c(msg, utils::tail(out, 2)), collapse = " | ")))
    }
})
