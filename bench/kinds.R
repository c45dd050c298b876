# Rankings on the kinds of data users bring (bench/lib/kinds-designs.R):
# several classes, unequal classes, factor columns, missing cells, few
# samples. Every method of bench/lib/kinds-methods.R ranks the same data in
# turn (quill, ranger, randomForest, a univariate reference); recall is the
# count of informative variables in the top k, k their number.
#   R_LIBS=LIB:PEERS Rscript bench/kinds.R        (make bench runs it too)
#
# Every run writes its rows to bench/results/kinds-runs/LABEL.csv
# (replacing a file of the same label), then rebuilds
# bench/results/kinds-results.md from every file there, the latest row of
# each method, design, size, seed and thread count standing.
#
# Environment (lists are comma-separated; defaults give the full grid):
#   QUILL_KINDS_PARTS     runs,report (report: only rebuild the report)
#   QUILL_KINDS_DESIGNS   every design of kindDesigns
#   QUILL_KINDS_V         the widths (default: each design's own)
#   QUILL_KINDS_SEEDS     10 (seeds 1 to 10)
#   QUILL_KINDS_THREADS   8 (quill's threads and ranger's num.threads; each
#                         count in turn)
#   QUILL_KINDS_METHODS   every method of kindsMethods()
#   QUILL_KINDS_RF_MAX_V  the widest data randomForest ranks (default: all;
#                         it takes about 30 s at V = 10,000)
#   QUILL_KINDS_LABEL     the label of this run's file (default "full")
#   QUILL_KINDS_BUILD     what the rows say of the quill measured (default:
#                         git describe of this checkout)
#   QUILL_KINDS_QUICK=1   (or QUILL_BENCH_QUICK=1) V = 1,000 (and 200), 2
#                         seeds, 2 threads, randomForest to V = 1,000, files
#                         in a temporary folder, report printed
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(normalizePath(file)) else "bench"
for (part in c("kinds-designs.R", "kinds-methods.R", "kinds-parts.R",
               "quality-parts.R", "quality-report.R", "quality-document.R",
               "kinds-report.R"))
    source(file.path(benchDir, "lib", part))

quick <- nzchar(Sys.getenv("QUILL_KINDS_QUICK")) ||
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
parts <- setting("QUILL_KINDS_PARTS", c("runs", "report"))
label <- setting("QUILL_KINDS_LABEL", "full", "quick")[[1L]]
outDir <- if (quick) tempdir() else file.path(benchDir, "results")
runsDir <- file.path(outDir, "kinds-runs")
dir.create(runsDir, recursive = TRUE, showWarnings = FALSE)

if ("runs" %in% parts) {
    designs <- kindDesigns[setting("QUILL_KINDS_DESIGNS", names(kindDesigns))]
    if (anyNA(names(designs))) stop("QUILL_KINDS_DESIGNS names an unknown design")
    widths <- if (nzchar(Sys.getenv("QUILL_KINDS_V"))) whole("QUILL_KINDS_V", 1L)
    widthsFor <- function(design)
        if (!is.null(widths)) widths
        else if (quick) intersect(design$V, c(200L, 1000L))
        else design$V
    methods <- kindsMethods()
    methods <- methods[intersect(names(methods),
                                 setting("QUILL_KINDS_METHODS", names(methods)))]
    absent <- vapply(methods, function(m)
        !all(vapply(m$needs, requireNamespace, NA, quietly = TRUE)), NA)
    for (m in names(methods)[absent]) say("skipping ", m, ": ",
                                          paste(methods[[m]]$needs, collapse = ", "),
                                          " not installed")
    methods <- methods[!absent]
    forestV <- whole("QUILL_KINDS_RF_MAX_V", .Machine$integer.max, 1000L)
    grid <- kindsGrid(designs, widthsFor,
                      seeds = seq_len(whole("QUILL_KINDS_SEEDS", 10L, 2L)))
    threads <- whole("QUILL_KINDS_THREADS", 8L, 2L)
    build <- Sys.getenv("QUILL_KINDS_BUILD", unset = "")
    if (!nzchar(build))
        build <- tryCatch(system2("git", c("-C", shQuote(benchDir), "describe",
                                           "--always", "--dirty"),
                                  stdout = TRUE, stderr = FALSE)[[1L]],
                          error = function(e) NA, warning = function(w) NA)
    started <- Sys.time()
    say(sprintf("%d data sets, threads %s, methods %s", nrow(grid),
                paste(threads, collapse = "/"), paste(names(methods), collapse = ", ")))
    rows <- kindsRuns(designs, methods, grid, threads, forestV)
    rows$build <- build
    rows$made <- format(Sys.time(), "%Y-%m-%d %H:%M", tz = "UTC")
    utils::write.csv(rows, file.path(runsDir, paste0(label, ".csv")),
                     row.names = FALSE)
    say(sprintf("runs took %.1f min",
                as.numeric(difftime(Sys.time(), started, units = "mins"))))
}

if ("report" %in% parts) {
    out <- file.path(outDir, "kinds-results.md")
    report <- kindsDocument(runsDir)
    writeLines(report, out)
    if (quick) writeLines(report)
    say("written to ", out)
}
})
