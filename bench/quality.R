# Ranking quality: how many informative variables each method ranks in its
# top 20 on simulated designs, how long it takes to a ranking, and on real
# wide data how well one judging forest does on each ranking's top
# variables; quill's variants (bench/lib/quality-methods.R) against ranger on
# the same thread count.
#   R_LIBS=LIB Rscript bench/quality.R        (make bench runs it too)
#
# Every run writes its rows to bench/results/quality-runs/LABEL-designs.csv
# and LABEL-real.csv (replacing files of the same label), then rebuilds
# bench/results/quality-results.md from every file there, so that parts run
# separately (other grids, other thread counts) end in one report.
#
# Environment (lists are comma-separated; defaults give the full grid):
#   QUILL_QUALITY_PARTS    designs,real   (or report: only rebuild the report)
#   QUILL_QUALITY_DESIGNS  easy,hard,b3
#   QUILL_QUALITY_V        1000,10000,50000,100000
#   QUILL_QUALITY_N        100,200
#   QUILL_QUALITY_SEEDS    5 (seeds 1 to 5)
#   QUILL_QUALITY_THREADS  1,8 (every method on each count in turn)
#   QUILL_QUALITY_METHODS  benchMethods (bench/lib/quality-methods.R); any names
#                          of rankingMethods(), randomForest among them
#   QUILL_QUALITY_SETS     every real set; QUILL_QUALITY_REPEATS 5 (5-fold)
#   QUILL_QUALITY_WORKERS  real-set repeats run at a time, 1 thread each (1)
#   QUILL_QUALITY_LABEL    the label of this run's files (default "full")
#   QUILL_QUALITY_BUILD    what the rows say of the quill measured (default:
#                          git describe of this checkout)
#   QUILL_QUALITY_QUICK=1  (or QUILL_BENCH_QUICK=1) small sizes, 2 seeds, 1
#                          repeat, files in a temporary folder, report printed
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(normalizePath(file)) else "bench"
for (part in c("common.R", "quality-data.R", "quality-sets.R",
               "quality-methods.R", "quality-parts.R", "quality-report.R",
               "quality-document.R"))
    source(file.path(benchDir, "lib", part))
suppressPackageStartupMessages(library(quill))

quick <- nzchar(Sys.getenv("QUILL_QUALITY_QUICK")) ||
    nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
setting <- function(name, full, short = full) {
    value <- Sys.getenv(name, unset = "")
    if (!nzchar(value)) return(if (quick) short else full)
    strsplit(value, ",", fixed = TRUE)[[1L]]
}
whole <- function(name, full, short = full) {
    value <- suppressWarnings(as.integer(setting(name, full, short)))
    if (anyNA(value) || any(value < 1L))
        stop(name, " must list positive whole numbers")
    value
}
parts <- setting("QUILL_QUALITY_PARTS", c("designs", "real"))
label <- setting("QUILL_QUALITY_LABEL", "full", "quick")[[1L]]
# A quick run only tries the harness: its rows and report stay out of bench/.
outDir <- if (quick) tempdir() else file.path(benchDir, "results")
runsDir <- file.path(outDir, "quality-runs")
dir.create(runsDir, showWarnings = FALSE)

wanted <- setting("QUILL_QUALITY_METHODS", benchMethods)
methods <- rankingMethods()[intersect(names(rankingMethods()), wanted)]
why <- vapply(methods, methodMissing, "")
for (m in names(methods)[nzchar(why)]) say("skipping ", m, ": ", why[[m]])
methods <- methods[!nzchar(why)]

# The quill measured is the one on the library path; QUILL_QUALITY_BUILD
# names it when it was not built from this checkout.
build <- Sys.getenv("QUILL_QUALITY_BUILD", unset = "")
if (!nzchar(build))
    build <- tryCatch(system2("git", c("-C", shQuote(benchDir), "describe",
                                       "--always", "--dirty"), stdout = TRUE,
                              stderr = FALSE)[[1L]],
                      error = function(e) NA, warning = function(w) NA)
stamp <- function(rows) cbind(rows, build = build,
                              made = format(Sys.time(), "%Y-%m-%d %H:%M", tz = "UTC"))

if ("designs" %in% parts) {
    grid <- expand.grid(
        seed = seq_len(whole("QUILL_QUALITY_SEEDS", 5L, 2L)),
        design = setting("QUILL_QUALITY_DESIGNS", names(designMakers)),
        n = whole("QUILL_QUALITY_N", c(100L, 200L), 100L),
        V = whole("QUILL_QUALITY_V", c(1000L, 10000L, 50000L, 100000L),
                  c(1000L, 5000L)),
        stringsAsFactors = FALSE)
    threads <- whole("QUILL_QUALITY_THREADS", c(1L, 8L), 2L)
    started <- Sys.time()
    say(sprintf("designs: %d data sets, threads %s, methods %s", nrow(grid),
                paste(threads, collapse = "/"), paste(names(methods), collapse = ", ")))
    rows <- designRuns(methods, grid, threadsFor = function(V) threads)
    utils::write.csv(stamp(rows), file.path(runsDir, paste0(label, "-designs.csv")),
                     row.names = FALSE)
    say(sprintf("designs took %.1f min",
                as.numeric(difftime(Sys.time(), started, units = "mins"))))
}

if ("real" %in% parts) {
    sets <- setting("QUILL_QUALITY_SETS", names(realSetSources), c("sonar", "colon"))
    absent <- sets[!vapply(sets, realSetAvailable, NA)]
    for (s in absent) say("skipping set ", s, ": package ",
                          realSetSources[[s]]$package, " not installed")
    sets <- setdiff(sets, absent)
    if (length(sets) && !requireNamespace("randomForest", quietly = TRUE))
        stop("the real sets are judged by randomForest, which is not installed")
    started <- Sys.time()
    rows <- realRuns(methods, sets,
                     repeats = seq_len(whole("QUILL_QUALITY_REPEATS", 5L, 1L)),
                     threads = 1L, workers = whole("QUILL_QUALITY_WORKERS", 1L))
    utils::write.csv(stamp(rows), file.path(runsDir, paste0(label, "-real.csv")),
                     row.names = FALSE)
    say(sprintf("real sets took %.1f min",
                as.numeric(difftime(Sys.time(), started, units = "mins"))))
}

out <- file.path(outDir, "quality-results.md")
report <- qualityDocument(runsDir)
writeLines(report, out)
if (quick) writeLines(report)
say("written to ", out)
})
