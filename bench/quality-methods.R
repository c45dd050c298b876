# The ranking methods the quality benchmark compares, each timed from the
# data to a score per variable. One thread count is passed to every method
# that can use threads; see quillThreadArgs().

# The thread count for every method: QUILL_BENCH_THREADS, 1 by default.
benchThreads <- function() {
    threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "1"))
    if (is.na(threads) || threads < 1L)
        stop("QUILL_BENCH_THREADS must be a positive whole number")
    threads
}

# The only place where quill hears of the thread count: learn_weights()
# takes it as `threads` once it has that argument; until then it runs on
# one thread and the argument is left out.
quillThreadArgs <- function(threads) {
    method <- utils::getS3method("learn_weights", "default",
                                 envir = asNamespace("quill"))
    if ("threads" %in% names(formals(method))) list(threads = threads)
    else list()
}

# learn_weights() with explicit settings (NULL: its default) and no output.
quillScore <- function(x, y, threads, settings = list()) {
    args <- c(list(x, y), settings, quillThreadArgs(threads),
              list(verbose = FALSE))
    do.call(quill::learn_weights, args)$weights
}

# The settings that bench/DEFAULTS.md recommends, as a rule of the number of
# variables V and of samples n, so that the benchmark shows them next to
# today's defaults.
proposedSettings <- function(V, n) {
    list(trees = as.integer(round(100 * V^0.25)),
         vars_per_tree = 2L, iterations = 200L, check_period = 10L)
}

rangerScore <- function(x, y, threads)
    ranger::ranger(x = x, y = y, importance = "impurity",
                   num.threads = threads, verbose = FALSE)$variable.importance

# randomForest has no threads; it always runs on one.
randomForestScore <- function(x, y, threads)
    randomForest::randomForest(x, y)$importance[, "MeanDecreaseGini"]

# The methods as a table: name, the package it needs, the scoring function.
rankingMethods <- function() {
    list(
        quill_defaults = list(needs = "quill", score = function(x, y, threads)
            quillScore(x, y, threads)),
        quill_proposed = list(needs = "quill", score = function(x, y, threads)
            quillScore(x, y, threads, proposedSettings(ncol(x), nrow(x)))),
        ranger = list(needs = "ranger", score = rangerScore),
        randomForest = list(needs = "randomForest", score = randomForestScore))
}

methodAvailable <- function(method)
    requireNamespace(method$needs, quietly = TRUE)

# Runs one method on one data set from a fixed seed; returns the score named
# by variable and the elapsed seconds.
timedScore <- function(method, x, y, threads, seed) {
    set.seed(seed)
    gc(FALSE)
    seconds <- system.time(score <- method$score(x, y, threads))[["elapsed"]]
    list(score = stats::setNames(as.double(score[colnames(x)]), colnames(x)),
         seconds = seconds)
}
