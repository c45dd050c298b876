# One measured weighting run in a fresh R process, so that its peak resident
# memory is its own:
#   Rscript bench/b2-call.R V ITERATIONS SEED
# Prints one line: "B2CALL V iterations elapsed rssBefore peak xBytes peakReset"
local({
    args <- commandArgs(trailingOnly = TRUE)
    file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
    source(file.path(dirname(normalizePath(file)), "common.R"))
    V <- as.integer(args[[1L]]); iterations <- as.integer(args[[2L]])
    seed <- as.integer(args[[3L]])
    n <- 200L
    suppressPackageStartupMessages(library(quill))
    d <- makeWide(n, V, informative = 1:10, shift = 1, seed = seed)
    x <- d$x; y <- d$y; rm(d)
    invisible(gc(FALSE))
    before <- procStatus()
    reset <- resetPeak()
    t <- system.time(
        res <- runAgreg(x, y, trees = 100L, iterations = iterations,
                        varsPerTree = 50L, nodeCapacity = 2L * n - 1L)
    )[["elapsed"]]
    after <- procStatus()
    # Only a sanity check: at this width the projection's plain index-order
    # sums leave the total a few 1e-9 away from 1.
    stopifnot(all(res$proba >= 0), abs(sum(res$proba) - 1) < 1e-6)
    cat(sprintf("B2CALL %d %d %.4f %.0f %.0f %.0f %d\n", V, iterations, t,
                before[["VmRSS"]], after[["VmHWM"]], 8 * as.double(length(x)),
                as.integer(reset)))
})
