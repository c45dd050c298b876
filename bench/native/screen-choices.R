# The screen's choices, by how many informative variables pass it: for
# every design of bench/lib/quality-data.R, the share of them among the
# screen's best 500, 1,000 and 2,000 (the zoom sizes learn_weights() keeps)
# and among its best k (k their number), for the screen at its defaults and
# for variants of the native kernel's settings (bench/native/README.md).
#   R_LIBS=LIB Rscript bench/native/screen-choices.R OUT.csv
# With a build whose screen is the weighting run of one-variable trees (no
# native kernel), only the default row is made, so that two builds compare
# on the same seeds.
# Environment: QUILL_SCREEN_DESIGNS (easy,hard,b3), QUILL_SCREEN_V
# (10000,50000), QUILL_SCREEN_N (100,200), QUILL_SCREEN_SEEDS (10),
# QUILL_SCREEN_THREADS (4), QUILL_SCREEN_VARIANTS (all of screenVariants).
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
source(file.path(benchDir, "lib", "common.R"))
source(file.path(benchDir, "lib", "quality-data.R"))
suppressPackageStartupMessages(library(quill))
out <- commandArgs(trailingOnly = TRUE)[1]
listed <- function(name, default) {
    value <- Sys.getenv(name, "")
    if (nzchar(value)) strsplit(value, ",", fixed = TRUE)[[1]] else default
}
designs <- listed("QUILL_SCREEN_DESIGNS", c("easy", "hard", "b3"))
sizes <- as.integer(listed("QUILL_SCREEN_V", c(10000, 50000)))
samples <- as.integer(listed("QUILL_SCREEN_N", c(100, 200)))
seeds <- seq_len(as.integer(listed("QUILL_SCREEN_SEEDS", 10)))
threads <- as.integer(listed("QUILL_SCREEN_THREADS", 4))
native <- exists("screenKernel", envir = asNamespace("quill"), inherits = FALSE)

# name = the kernel's settings (quill:::screenSettings()); bags_own is
# what learn_weights() asks for.
screenVariants <- list(
    bags_own = list(),
    bags_shared = list(shared_bags = TRUE),
    bags_shared_trees_10 = list(trees = 10L, shared_bags = TRUE),
    stumps_own = list(max_splits = 1L),
    stumps_shared = list(max_splits = 1L, shared_bags = TRUE),
    stumps_shared_trees_10 = list(trees = 10L, max_splits = 1L, shared_bags = TRUE),
    splits_2_shared = list(max_splits = 2L, shared_bags = TRUE),
    splits_3_shared = list(max_splits = 3L, shared_bags = TRUE),
    splits_3_gini_shared = list(max_splits = 3L, score = "gini", shared_bags = TRUE),
    gini_shared = list(score = "gini", shared_bags = TRUE))
variants <- listed("QUILL_SCREEN_VARIANTS", names(screenVariants))

recall <- function(score, informative, V) {
    ranked <- order(score, decreasing = TRUE)
    c(top_k = mean(ranked[seq_along(informative)] %in% informative),
      top_500 = mean(informative %in% ranked[seq_len(min(500, V))]),
      top_1000 = mean(informative %in% ranked[seq_len(min(1000, V))]),
      top_2000 = mean(informative %in% ranked[seq_len(min(2000, V))]))
}

rows <- list()
for (design in designs) for (V in sizes) for (n in samples) for (seed in seeds) {
    data <- designMakers[[design]](n, V, seed)
    informative <- match(unlist(data$kinds, use.names = FALSE), colnames(data$x))
    d <- list(x = data$x, y = data$y, K = nlevels(data$y), p = V, n = n)
    run <- list(threads = threads, sequential_rng = FALSE, verbose = FALSE)
    runs <- if (native) variants else "weighting_run"
    for (variant in runs) {
        set.seed(seed)
        seconds <- system.time(score <- if (!native) {
            # the screen before the kernel: a weighting run of one-variable
            # trees (this build's signature)
            quill:::screenVariables(d, seq_len(V), 5, 500, 2L * n - 1L, FALSE, run)$score
        } else {
            settings <- do.call(quill:::screenSettings, screenVariants[[variant]])
            quill:::screenKernel(d, seq_len(V), settings, threads)$score
        })[["elapsed"]]
        rows[[length(rows) + 1L]] <- data.frame(
            design = design, n = n, V = V, seed = seed,
            variant = if (native) variant else "weighting_run",
            t(recall(score, informative, V)), seconds = seconds)
    }
    cat(sprintf("%s n=%d V=%d seed=%d done\n", design, n, V, seed))
}
utils::write.csv(do.call(rbind, rows), out, row.names = FALSE)
})
