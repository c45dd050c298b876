# select_variables() against Boruta at its defaults, on the same threads:
# easy, hard and no-signal designs at V = 1,000 and 5,000 and the real sets
# (when bench/lib/quality-sets.R and their packages are there).  Per run: the
# informative and the other variables selected, and seconds.  Prints
# Markdown tables.
#
#   Rscript bench/selection.R
#   QUILL_BENCH_QUICK=1 Rscript bench/selection.R       (V = 1,000, 2 seeds)
#
# quill is taken from the library path (R_LIBS), Boruta too.  Both use
# QUILL_BENCH_THREADS threads (default 4): quill as that many local workers
# of one thread each, Boruta's ranger forest with num.threads.  With
# QUILL_BENCH_CACHE=DIR every finished run is kept in DIR and read back by
# a later run with the same label: Boruta's by design and seed, quill's
# also by a checksum of the installed package, so that a changed quill
# runs again.
# QUILL_BENCH_PARTS picks parts: any of easy, hard, null, real;
# QUILL_BENCH_REPEATS sets select_variables()'s repeats (default: its own).
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/quality-data.R")
source("bench/lib/quality-report.R")
if (file.exists("bench/lib/quality-sets.R")) source("bench/lib/quality-sets.R")
quick <- nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "4"))
cache <- Sys.getenv("QUILL_BENCH_CACHE")
parts <- strsplit(Sys.getenv("QUILL_BENCH_PARTS", "easy,hard,null,real"),
                  ",")[[1L]]
say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }
haveBoruta <- requireNamespace("Boruta", quietly = TRUE)
repeats <- Sys.getenv("QUILL_BENCH_REPEATS")
quillSettings <- c(list(keep_forest = FALSE),
                   if (nzchar(repeats)) list(repeats = as.integer(repeats)))

widths <- if (quick) 1000L else c(1000L, 5000L)
## Fifteen seeds: over five, the hard design's means moved by half a
## variable between forms that fifteen tell apart.
seeds <- if (quick) 1:2 else 1:15
nullSeeds <- if (quick) 1:2 else 1:10

## The no-signal design: easyDesign's data with labels drawn apart from
## them, so that no variable carries any signal.
nullDesign <- function(n, V, seed) {
    d <- easyDesign(n, V, seed)
    set.seed(seed + 1000L)
    d$y <- factor(sample(rep_len(levels(d$y), n)))
    d$kinds <- list()
    d
}

designs <- list(
    easy = list(make = function(V, seed) easyDesign(200L, V, seed),
                seeds = seeds),
    hard = list(make = function(V, seed) hardDesign(200L, V, seed),
                seeds = seeds),
    null = list(make = function(V, seed) nullDesign(100L, V, seed),
                seeds = nullSeeds))

## A run's result from the cache, or the run itself (then cached).
cached <- function(label, run) {
    file <- if (nzchar(cache)) file.path(cache, paste0(label, ".rds"))
    if (!is.null(file) && file.exists(file)) return(readRDS(file))
    value <- run()
    if (!is.null(file)) {
        dir.create(cache, recursive = TRUE, showWarnings = FALSE)
        saveRDS(value, file)
    }
    value
}

## quill at its defaults on `threads` one-thread workers: its selected
## and predictive sets, its candidates and stand-ins.
runQuill <- function(d, seed) {
    set.seed(seed)
    t <- system.time(sel <- suppressMessages(suppressWarnings(
        do.call(select_variables, c(list(d$x, d$y), quillSettings)))))[["elapsed"]]
    dec <- sel$decision
    list(selected = sel$selected, predictive = sel$predictive$variables,
         seconds = t, useful = sel$no_information$below,
         tentative = sum(dec$decision == "tentative"),
         candidates = sum(dec$q_value <= sel$settings$alpha),
         stood_in = sum(dec$role == "stand-in", na.rm = TRUE),
         false_share = sel$false_share,
         chosen_error = sel$no_information$chosen_error,
         guess_error = sel$no_information$error)
}

runBoruta <- function(d, seed) {
    set.seed(seed)
    t <- system.time(b <- Boruta::Boruta(d$x, d$y,
                                         num.threads = threads))[["elapsed"]]
    list(selected = Boruta::getSelectedAttributes(b),
         tentative = sum(b$finalDecision == "Tentative"), seconds = t)
}

## The installed quill's R code and compiled code, as one checksum.
quillBuild <- local({
    home <- find.package("quill")
    files <- c(file.path(home, "R", "quill.rdb"),
               list.files(file.path(home, "libs"), full.names = TRUE))
    sums <- tempfile()
    writeLines(unname(tools::md5sum(files)), sums)
    on.exit(unlink(sums))
    substr(unname(tools::md5sum(sums)), 1L, 12L)
})

rows <- list()
record <- function(design, V, seed, method, res, informative) {
    sel <- res$selected
    row <- data.frame(design = design, V = V, seed = seed, method = method,
                      informative = sum(sel %in% informative),
                      others = sum(!sel %in% informative),
                      tentative = res$tentative,
                      candidates = if (is.null(res$candidates)) NA
                                   else res$candidates,
                      stood_in = if (is.null(res$stood_in)) NA
                                 else res$stood_in,
                      seconds = res$seconds)
    rows[[length(rows) + 1L]] <<- row
    say(sprintf("  %s V=%d seed %d %s: %d informative, %d others, %.1f s",
                design, V, seed, method, row$informative, row$others,
                row$seconds))
    if (!is.null(res$predictive)) {
        small <- row
        small$method <- "quill predictive"
        small$informative <- sum(res$predictive %in% informative)
        small$others <- sum(!res$predictive %in% informative)
        rows[[length(rows) + 1L]] <<- small
    }
}

options(quill.threads = 1L)
plan(multisession, workers = threads)
invisible(future.apply::future_lapply(seq_len(threads),
                                      function(i) loadNamespace("quill")))
say(sprintf("select_variables() at its defaults and Boruta at its defaults, %d threads each; machine: %d cores, R %s",
            threads, parallel::detectCores(), getRversion()))
say(sprintf("quill %s (repeats: %s); Boruta %s", packageVersion("quill"),
            if (nzchar(repeats)) repeats else "the default",
            if (haveBoruta) packageVersion("Boruta") else "not installed"))
for (design in intersect(names(designs), parts)) {
    for (V in widths) for (seed in designs[[design]]$seeds) {
        d <- designs[[design]]$make(V, seed)
        informative <- unlist(d$kinds, use.names = FALSE)
        label <- sprintf("%s-%d-%d", design, V, seed)
        record(design, V, seed, "quill",
               cached(paste0("quill-", quillBuild, repeats, "-", label),
                      function() runQuill(d, seed)), informative)
        if (haveBoruta)
            record(design, V, seed, "Boruta",
                   cached(paste0("boruta-", label),
                          function() runBoruta(d, seed)), informative)
    }
}

## Real sets: one selection on all samples; no variable is known to be
## informative, so the counts are of all selected variables.
realRows <- list()
if ("real" %in% parts && exists("realSetSources")) {
    for (name in names(realSetSources)) {
        if (!realSetAvailable(name)) next
        d <- loadRealSet(name)
        q <- cached(paste0("quill-", quillBuild, repeats, "-real-", name),
                    function() runQuill(d, 1L))
        b <- if (haveBoruta) cached(paste0("boruta-real-", name),
                                    function() runBoruta(d, 1L))
        realRows[[length(realRows) + 1L]] <- data.frame(
            set = name, samples = nrow(d$x), variables = ncol(d$x),
            quill_selected = length(q$selected),
            quill_predictive = length(q$predictive),
            quill_tentative = q$tentative,
            quill_cv_error = q$chosen_error, guess_error = q$guess_error,
            quill_seconds = q$seconds,
            boruta_selected = if (haveBoruta) length(b$selected) else NA,
            boruta_tentative = if (haveBoruta) b$tentative else NA,
            boruta_seconds = if (haveBoruta) b$seconds else NA)
        say(sprintf("  %s: quill %d selected (%.1f s), Boruta %s", name,
                    length(q$selected), q$seconds,
                    if (haveBoruta) sprintf("%d (%.1f s)", length(b$selected),
                                            b$seconds) else "-"))
    }
}

plan(sequential)

## ---- report ------------------------------------------------------------
## Numbers rounded, then laid out by markdownTable() of quality-report.R.
md <- function(df) {
    df[] <- lapply(df, function(col) if (is.numeric(col)) round(col, 3) else col)
    writeLines(markdownTable(df))
}
if (length(rows)) {
    all <- do.call(rbind, rows)
    key <- interaction(all$design, all$V, all$method, drop = TRUE,
                       lex.order = TRUE)
    summary <- do.call(rbind, lapply(split(all, key), function(g) data.frame(
        design = g$design[1L], V = g$V[1L], method = g$method[1L],
        seeds = nrow(g), informative = mean(g$informative),
        others = mean(g$others),
        none_selected = sum(g$informative + g$others == 0L),
        seconds = mean(g$seconds))))
    summary <- summary[order(match(summary$design, names(designs)),
                             summary$V, summary$method), ]
    cat("\n## Designs: mean over seeds (n = 200; no signal: n = 100)\n\n")
    cat("informative: of 20 (easy, hard); none_selected: seeds with an empty",
        "selection\n\n")
    md(summary)
    cat("\n## Every run\n\n")
    md(all)
}
if (length(realRows)) {
    cat("\n## Real sets: one selection on all samples (seed 1)\n\n")
    md(do.call(rbind, realRows))
}
