# One measured weighting run through learn_weights() in a fresh R process,
# so that its peak resident memory is its own:
#   Rscript bench/lib/b2-call.R V ITERATIONS SEED LAYOUT RNG
# LAYOUT: matrix (samples in rows) or frame (a data frame of the same
# columns); RNG: streams or sequential. One thread.
# Prints one line: "B2CALL V iterations elapsed rssBefore peak xBytes peakReset"
local({
    args <- commandArgs(trailingOnly = TRUE)
    file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
    source(file.path(dirname(normalizePath(file)), "common.R"))
    V <- as.integer(args[[1L]]); iterations <- as.integer(args[[2L]])
    seed <- as.integer(args[[3L]]); layout <- args[[4L]]; rng <- args[[5L]]
    n <- 200L
    suppressPackageStartupMessages(library(quill))
    d <- makeWideSamples(n, V, informative = 1:10, shift = 1, seed = seed)
    x <- if (layout == "frame") as.data.frame(d$x) else d$x
    y <- factor(d$y); rm(d)
    invisible(gc(FALSE))
    before <- procStatus()
    reset <- resetPeak()
    t <- system.time(
        # The weighting run itself, as it scales with V: no screen.
        fit <- learn_weights(x, y, score = "weights", trees = 100L,
                             iterations = iterations,
                             vars_per_tree = 50L, check_period = 0L,
                             threads = 1L, rng = rng, verbose = FALSE)
    )[["elapsed"]]
    after <- procStatus()
    stopifnot(all(fit$weights >= 0), abs(sum(fit$weights) - 1) < 1e-6)
    cat(sprintf("B2CALL %d %d %.4f %.0f %.0f %.0f %d\n", V, iterations, t,
                before[["VmRSS"]], after[["VmHWM"]], 8 * as.double(n) * V,
                as.integer(reset)))
})
