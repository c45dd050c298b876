## The screen of learn_weights() in parts.  Every variable's trees draw from
## streams keyed by the call's key and the variable's column in the data
## (engine_screen.R), so the screen can be cut anywhere: by the parts of
## joined columns (the data and their shadows), by blocks that R reads of
## data only R can read, and by chunks of columns that the workers of a
## future plan screen at once.  Its figures are the same for every cut,
## plan and number of workers.
##
## A part is a set of columns that one native call can read: a matrix or a
## source's description, with the data's number of its first column.  A
## job is what one call screens: `storage`, the `columns` of it (1-based) and
## `base`, the data's number of its column 0.

## The screen of the `columns` (1-based, ascending) of d, with the kernel's
## `settings` on `threads` threads.  With a future plan of several workers
## and enough columns for two chunks of at least
## getOption("quill.future_columns", 5000) columns, chunks of them are
## screened as futures (progress through progressr when `verbose`).
screenColumns <- function(d, columns, settings, threads, verbose = FALSE) {
    key <- stats::runif(2L)
    jobs <- screenJobs(if (is.null(d$x)) d$source else d$x, columns)
    workers <- future::nbrOfWorkers()
    least <- checkCount(getOption("quill.future_columns", 5000),
                        "options(quill.future_columns)", min = 1L)
    chunks <- if (is.finite(workers) && workers > 1L)
                  min(4L * workers, length(columns) %/% least)
              else 0L
    results <- if (chunks >= 2L)
        screenFutures(chunkJobs(jobs, chunks), d, settings, key, workers, verbose)
    else lapply(jobs, function(job) {
        run <- job$load(FALSE)
        screenCall(run$storage, d$y, d$K, run$columns, settings, threads,
                   key = key, base = run$base)
    })
    joinedScreens(results, settings$score == match("gini", screenScores) - 1L)
}

## One job per part (or per block R reads), each knowing how to load what
## its native call reads: in this process the part itself where it is,
## for a worker (`ship`) a copy of the block of columns it screens unless
## the worker can read the part by itself (a file).
screenJobs <- function(x, columns, base = 0L) {
    src <- asSource(x)
    if (!is.null(src$parts)) {
        jobs <- list()
        first <- 0L
        for (part in src$parts) {
            at <- columns[columns > first & columns <= first + part$p]
            if (length(at))
                jobs <- c(jobs, screenJobs(part, at - first, base + first))
            first <- first + part$p
        }
        return(jobs)
    }
    if (is.null(src$storage))
        return(lapply(readBlocks(src, columns), readJob, src, base))
    list(partJob(src, columns, base))
}

## A job on a part the native code reads.
partJob <- function(src, columns, base) {
    force(columns)
    list(columns = columns, load = function(ship) {
        if (!ship || src$local)
            return(list(storage = sourceStorage(src), columns = columns, base = base))
        span <- min(columns):max(columns)
        list(storage = c(shippedStorage(src$storage, span), list(rows = src$rows)),
             columns = columns - span[1L] + 1L, base = base + span[1L] - 1L)
    }, src = src, base = base)
}

## A job on a block of columns that R reads (data only R can read).
readJob <- function(columns, src, base) {
    force(columns)
    list(columns = columns, load = function(ship) {
        span <- min(columns):max(columns)
        list(storage = src$read(sourceRowsRead(src), span),
             columns = columns - span[1L] + 1L, base = base + span[1L] - 1L)
    }, src = src, base = base, read = TRUE)
}

## The columns `span` of an in-memory description, as a description of
## their own for a worker.
shippedStorage <- function(storage, span) {
    if (storage$kind == "sparse") {
        cells <- seq.int(storage$p[span[1L]] + 1L, length.out = storage$p[span[length(span)] + 1L] -
                                                          storage$p[span[1L]])
        return(list(kind = "sparse", i = storage$i[cells], x = storage$x[cells],
                    p = storage$p[c(span, span[length(span)] + 1L)] - storage$p[span[1L]],
                    nrow = storage$nrow, ncol = length(span)))
    }
    list(kind = "matrix", values = storage$values[, span, drop = FALSE])
}

## The jobs cut into about `chunks` chunks of consecutive columns.
chunkJobs <- function(jobs, chunks) {
    total <- sum(vapply(jobs, function(j) length(j$columns), 1L))
    width <- ceiling(total / chunks)
    out <- list()
    for (job in jobs) {
        pieces <- split(job$columns, (seq_along(job$columns) - 1L) %/% width)
        for (cols in pieces)
            out[[length(out) + 1L]] <-
                if (isTRUE(job$read)) readJob(cols, job$src, job$base)
                else partJob(job$src, cols, job$base)
    }
    out
}

## The chunks as futures, at most one more loaded than there are workers:
## a chunk a worker receives is a copy, dropped once its figures are back.
## The futures draw no random numbers (the key travels with them), so the
## plan leaves R's random state alone.
screenFutures <- function(chunks, d, settings, key, workers, verbose) {
    threads <- threadsPerTask(workers, parallelly::availableCores(),
                              getOption("quill.threads"))
    progress <- if (verbose) progressr::progressor(steps = length(chunks))
                else function(...) invisible()
    y <- d$y
    K <- d$K
    pending <- list()
    results <- vector("list", length(chunks))
    collect <- function(wait) {
        for (i in names(pending))
            if (wait || future::resolved(pending[[i]])) {
                results[[as.integer(i)]] <<- future::value(pending[[i]])
                pending[[i]] <<- NULL
                progress()
            }
    }
    for (i in seq_along(chunks)) {
        collect(FALSE)
        job <- chunks[[i]]$load(TRUE)
        pending[[as.character(i)]] <- future::future(
            quote(screen(job, y, K, settings, threads, key)),
            substitute = FALSE, seed = FALSE, packages = "quill",
            globals = list(screen = screenWorker(), job = job, y = y, K = K,
                           settings = settings, threads = threads, key = key))
    }
    collect(TRUE)
    results
}

## What a worker runs.  A function of the package would be looked up by
## name there, where an internal one is not found; a closure made here
## travels with the future and finds the package's functions in its
## namespace, which the worker loads.
screenWorker <- function()
    function(job, y, K, settings, threads, key)
        screenCall(job$storage, y, K, job$columns, settings, threads, key = key,
                   base = job$base)

## The figures of the calls in column order, scored at once as one call
## scores them (see src/faces/screen/screen_score_call.cpp).
joinedScreens <- function(results, gini) {
    if (length(results) == 1L)
        return(results[[1L]])
    joined <- function(name) unlist(lapply(results, `[[`, name), use.names = FALSE)
    out <- list(listings = joined("listings"), error_sum = joined("error_sum"),
                gini_sum = joined("gini_sum"))
    out$score <- .Call(quill_screen_score, out$listings, out$error_sum,
                       out$gini_sum, gini)
    out$bag_counts <- NULL
    out
}
