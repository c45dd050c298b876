## The screen in parts: a variable's figures depend on its column in the
## data alone, so any cut of the columns (parts, blocks R reads, chunks
## shipped to workers), any future plan and any number of workers give the
## figures of one screen of every column, and leave R's random stream
## where it leaves it.

partsData <- function(seed, n = 36, p = 300) {
    data <- kindData(seed, n = n, p = p)
    data$x[, 7] <- 3 # a column no tree can split
    data$K <- nlevels(data$y)
    data
}

screenOf <- function(d, columns, threads = 2L) {
    set.seed(9)
    res <- quill:::screenColumns(d, columns, quill:::screenSettings(4L), threads)
    list(res = res[c("listings", "error_sum", "gini_sum", "score")], seed = .Random.seed)
}

test_that("a block of columns screened alone, as its own matrix, gets the figures the whole screen gives it", {
    d <- partsData(2)
    s <- quill:::screenSettings(3L, score = "gini")
    key <- c(0.25, 0.625)
    whole <- quill:::screenCall(d$x, d$y, d$K, seq_len(300), s, 2L, key = key)
    for (span in list(1:40, 101:300, 257:260, 300)) for (pick in c("all", "some")) {
        columns <- if (pick == "all") seq_along(span) else seq_along(span)[c(TRUE, FALSE)]
        part <- quill:::screenCall(d$x[, span, drop = FALSE], d$y, d$K, columns, s, 1L,
                                   block_columns = 7L, key = key, base = span[1L] - 1L)
        at <- span[columns]
        for (name in c("listings", "error_sum", "gini_sum"))
            expect_identical(part[[name]], whole[[name]][at],
                             label = paste(name, "of", pick, "of", min(span), "to", max(span)))
    }
})

test_that("the screen cut into chunks for workers gives the figures of one screen, on every kind", {
    data <- partsData(3)
    columns <- setdiff(seq_len(300), 7L)
    settings <- quill:::screenSettings(4L)
    key <- c(0.5, 0.125)
    for (kind in availableKinds()) {
        made <- suppressWarnings(kind$make(data$x))
        d <- quill:::prepareTraining(made$object, data$y)
        whole <- quill:::screenCall(made$dense, data$y, data$K, columns, settings, 2L,
                                    key = key)
        x <- if (is.null(d$x)) d$source else d$x
        for (chunks in c(2L, 5L, 13L)) {
            jobs <- quill:::chunkJobs(quill:::screenJobs(x, columns), chunks)
            parts <- lapply(jobs, function(job) {
                run <- job$load(TRUE)
                quill:::screenCall(run$storage, data$y, data$K, run$columns, settings, 1L,
                                   key = key, base = run$base)
            })
            expect_identical(quill:::joinedScreens(parts, FALSE), whole[names(whole) != "bag_counts"],
                             label = paste(kind$label, "in", chunks, "chunks"))
        }
    }
})

## Workers are R sessions of their own, which a sanitizer's preloaded
## runtime does not start.
skipWithoutWorkers <- function() {
    skip_on_cran()
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "worker sessions do not start under a sanitizer")
}

test_that("the screen's figures and R's random state are the same on every future plan", {
    skipWithoutWorkers()
    data <- partsData(4)
    columns <- setdiff(seq_len(300), 7L)
    labels <- c("integer matrix", "FBM of doubles", "big.matrix of shorts in memory",
                "dgCMatrix")
    kinds <- Filter(function(k) k$label %in% labels, availableKinds())
    made <- lapply(kinds, function(k) suppressWarnings(k$make(data$x)))
    names(made) <- vapply(kinds, `[[`, "", "label")
    made[["double matrix"]] <- same(data$x, data$x)
    oldPlan <- future::plan(future::sequential)
    on.exit(future::plan(oldPlan), add = TRUE)
    want <- lapply(made, function(m) screenOf(quill:::prepareTraining(m$dense, data$y), columns))
    old <- options(quill.future_columns = 100) # two chunks
    on.exit(options(old), add = TRUE)
    cluster <- parallel::makePSOCKcluster(2L)
    on.exit(parallel::stopCluster(cluster), add = TRUE)
    plans <- list(multisession = function() future::plan(future::multisession, workers = 2L),
                  cluster = function() future::plan(future::cluster, workers = cluster))
    for (name in names(plans)) {
        plans[[name]]()
        for (label in names(made))
            expect_identical(screenOf(quill:::prepareTraining(made[[label]]$object, data$y),
                                      columns),
                             want[[label]], label = paste(label, "on", name))
    }
})

test_that("learn_weights() and select_variables() are the same on a plan of workers that read a file", {
    skipWithoutWorkers()
    skip_if_not_installed("bigstatsr")
    data <- kindData(5, n = 36, p = 200)
    fbm <- bigstatsr::as_FBM(data$x)
    weights <- function(x) learn_weights(x, data$y, zoom_size = 40, trees = 200,
                                         verbose = FALSE)
    select <- function(x) select_variables(x, data$y, folds = 2, repeats = 1,
                                           top_counts = c(2, 6), shadows = 20,
                                           zoom_size = 30, trees = 200, verbose = FALSE)
    old <- options(quill.future_columns = 20, progressr.enable = FALSE)
    on.exit(options(old), add = TRUE)
    oldPlan <- future::plan(future::sequential)
    on.exit(future::plan(oldPlan), add = TRUE)
    want <- list(weights = kindRuns(weights, same(fbm, data$x), 1)$want,
                 select = kindRuns(select, same(fbm, data$x), 2)$want)
    future::plan(future::multisession, workers = 2L)
    expect_identical(kindRuns(weights, same(fbm, data$x), 1)$got, want$weights)
    expect_identical(kindRuns(select, same(fbm, data$x), 2)$got, want$select)
    progress <- 0L
    options(progressr.enable = TRUE)
    withCallingHandlers(learn_weights(fbm, data$y, zoom_size = 40, trees = 200,
                                      verbose = TRUE),
                        progression = function(p) progress <<- progress + 1L,
                        message = function(m) invokeRestart("muffleMessage"))
    expect_gt(progress, 1L)
    skip_if_not_installed("bigmemory")
    inMemory <- bigmemory::as.big.matrix(data$x)
    expect_error(select(inMemory),
                 paste("^x: is a big.matrix of double cells in memory, which the workers",
                       "of this future plan cannot read"))
})
