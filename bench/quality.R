# Ranking quality: how many informative variables each method ranks in its
# top k (k = their number) and how long it takes to a ranking, for
# learn_weights() at its defaults (and at the settings bench/DEFAULTS.md
# proposes) against ranger (impurity importance) and randomForest
# (MeanDecreaseGini), all at their defaults and on the same thread count.
#   R_LIBS=LIB Rscript bench/quality.R        (make bench runs it too)
# Environment: QUILL_QUALITY_QUICK=1 (or QUILL_BENCH_QUICK=1) small sizes
# and 2 seeds; QUILL_QUALITY_SEEDS seeds per cell (default 5);
# QUILL_BENCH_THREADS threads for every method (default 1).
# Writes its section of bench/RESULTS.md and leaves the rest of the file.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(normalizePath(file)) else "bench"
for (part in c("quality-data.R", "quality-methods.R", "quality-report.R",
               "quality-parts.R"))
    source(file.path(benchDir, part))
suppressPackageStartupMessages(library(quill))

quick <- nzchar(Sys.getenv("QUILL_QUALITY_QUICK")) ||
    nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
seeds <- seq_len(as.integer(Sys.getenv("QUILL_QUALITY_SEEDS",
                                       if (quick) "2" else "5")))
threads <- benchThreads()
methods <- rankingMethods()
present <- vapply(methods, methodAvailable, NA)
for (m in names(methods)[!present])
    cat("skipping", m, "(package", methods[[m]]$needs, "not installed)\n")
methods <- methods[present]
started <- Sys.time()

# randomForest needs one to two minutes per fit at V = 50,000 (n = 100 and
# 200), so it runs there on the first two seeds only.
slowCap <- function(method, V) if (method == "randomForest" && V >= 50000)
    head(seeds, 2L) else seeds

easy <- rankingRuns(methods, threads,
    cells = expand.grid(V = if (quick) c(100, 1000) else c(100, 1000, 10000, 50000),
                        n = if (quick) 100 else c(100, 200)),
    seeds = seeds, seedsFor = slowCap,
    makeData = function(cell, seed) easyDesign(cell$n, cell$V, seed))
hard <- rankingRuns(methods, threads,
    cells = expand.grid(V = if (quick) 500 else c(1000, 10000), n = 200),
    seeds = seeds, seedsFor = function(method, V) seeds,
    makeData = function(cell, seed) hardDesign(cell$n, cell$V, seed))
sonar <- if (requireNamespace("mlbench", quietly = TRUE))
    sonarErrors(methods, threads, repeats = seeds) else NULL

minutes <- as.numeric(difftime(Sys.time(), started, units = "mins"))
section <- qualitySection(easy, hard, sonar, threads, quick, minutes)
out <- file.path(benchDir, "RESULTS.md")
writeQualitySection(out, section)
writeLines(section)
cat("written to", out, "\n")
})
