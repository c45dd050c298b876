# select_variables() against Boruta in time, alternating in one run: for
# every size, quill then Boruta then quill then Boruta on the same data,
# the same threads (QUILL_BENCH_THREADS, default 6: quill one task at a
# time on them, Boruta's forest on them), nothing cached.  Prints the
# median seconds of each and their ratio.  The machine may be shared: the
# ratio within a run is what compares.
#
#   R_LIBS=LIB:PEERS Rscript bench/selection-time.R
#
# QUILL_BENCH_TIMES (default 2) runs of each per size.
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/selection-common.R")
source("bench/lib/quality-data.R")
if (file.exists("bench/lib/quality-sets.R")) source("bench/lib/quality-sets.R")
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "6"))
times <- as.integer(Sys.getenv("QUILL_BENCH_TIMES", "2"))
plan(sequential)
options(quill.threads = threads)

sizes <- list(
    `easy n=200 V=1,000` = function() easyDesign(200L, 1000L, 1L),
    `hard n=200 V=5,000` = function() hardDesign(200L, 5000L, 1L),
    `1 sd, n=100, V=20k` = function() wideDesigns[["1 sd, n=100, V=20k"]](1L),
    `1.5 sd, n=60, V=50k` = function() wideDesigns[["1.5 sd, n=60, V=50k"]](1L),
    `2 sd, n=40, V=100k` = function() wideDesigns[["2 sd, n=40, V=100k"]](1L))
if (exists("realSetSources") && realSetAvailable("prostate"))
    sizes$`prostate n=102 V=6,033` <- function() loadRealSet("prostate")

say(sprintf("# time: quill %s (build %s) and Boruta %s alternating, %d threads each, %d runs each per size; R %s, %d cores (shared)",
            packageVersion("quill"), quillBuild(), packageVersion("Boruta"),
            threads, times, getRversion(), parallel::detectCores()))
rows <- list()
for (name in names(sizes)) {
    d <- sizes[[name]]()
    q <- b <- double()
    for (i in seq_len(times)) {
        set.seed(i)
        q[i] <- system.time(suppressMessages(suppressWarnings(
            select_variables(d$x, d$y, keep_forest = FALSE,
                             verbose = FALSE))))[["elapsed"]]
        b[i] <- runBoruta(d$x, d$y, i, threads)$seconds
    }
    rows[[name]] <- data.frame(size = name, quill = stats::median(q),
                               Boruta = stats::median(b),
                               ratio = stats::median(q) / stats::median(b))
    say(sprintf("  %s: quill %.1f s, Boruta %.1f s", name, stats::median(q),
                stats::median(b)))
}
source("bench/lib/quality-report.R")
out <- do.call(rbind, rows)
out[] <- lapply(out, function(col) if (is.numeric(col)) round(col, 2) else col)
cat("\n## Time, quill and Boruta alternating (median seconds)\n\n")
writeLines(markdownTable(out))
