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

## quill at its defaults on `threads` one-thread workers.  The hits of
## every variable and of every shadow come back too, for the other forms
## of the decision.
runQuill <- function(d, seed) {
    set.seed(seed)
    t <- system.time(sel <- suppressMessages(suppressWarnings(
        do.call(select_variables, c(list(d$x, d$y), quillSettings)))))[["elapsed"]]
    dec <- sel$decision
    list(selected = sel$selected, seconds = t,
         hits = stats::setNames(dec$hits, dec$variable),
         shadow_hits = sel$shadow_hits,
         folds = nrow(sel$fold_error), shadows = sel$settings$shadows,
         useful = sel$no_information$below,
         tentative = sum(dec$decision == "tentative"),
         candidates = sum(!is.na(dec$confirm_score)),
         stood_in = sum(dec$confirm_link >= 0.3 & dec$decision == "selected",
                        na.rm = TRUE),
         chosen_error = sel$no_information$chosen_error,
         guess_error = sel$no_information$error)
}

## What other forms of the decision select from the same hits, after the
## check against guessing: the fitted null's p-values adjusted by BH or
## Bonferroni at levels 0.01 to 0.1; and the empirical null of the
## shadows' hits, the false-selection rate at a number of hits estimated
## as (shadows with at least as many) x V / S over (variables with at least
## as many), the largest set at most 0.05 or 0.1.
decisionForms <- function(res) {
    forms <- list()
    v <- length(res$hits)
    fitted <- quill:::hitsTail(res$hits, res$folds,
                               quill:::fitHitsNull(res$shadow_hits, res$folds))
    for (adjust in c("BH", "bonferroni")) for (level in c(0.01, 0.05, 0.1, 0.2))
        forms[[sprintf("fitted null, %s < %s", adjust, level)]] <-
            names(res$hits)[stats::p.adjust(fitted, adjust) < level]
    shadowsAtLeast <- vapply(res$hits, function(h) sum(res$shadow_hits >= h), 0)
    realAtLeast <- vapply(res$hits, function(h) sum(res$hits >= h), 0)
    rate <- shadowsAtLeast * (v / length(res$shadow_hits)) / realAtLeast
    o <- order(res$hits)
    rate[o] <- cummin(rate[o])
    for (level in c(0.05, 0.1))
        forms[[sprintf("empirical null, rate <= %s", level)]] <-
            names(res$hits)[res$hits > 0L & rate <= level]
    lapply(forms, function(f) if (res$useful) f else character())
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
formRows <- list()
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
    if (is.null(res$hits)) return(invisible())
    forms <- decisionForms(res)
    for (f in names(forms))
        formRows[[length(formRows) + 1L]] <<- data.frame(
            design = design, V = V, seed = seed, form = f,
            informative = sum(forms[[f]] %in% informative),
            others = sum(!forms[[f]] %in% informative))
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
            quill_selected = length(q$selected), quill_tentative = q$tentative,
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
if (length(formRows)) {
    forms <- do.call(rbind, formRows)
    key <- interaction(forms$design, forms$V, forms$form, drop = TRUE,
                       lex.order = TRUE)
    cells <- do.call(rbind, lapply(split(forms, key), function(g) data.frame(
        form = g$form[1L], case = paste(g$design[1L], format(g$V[1L])),
        cell = if (g$design[1L] == "null")
            sprintf("none in %d of %d", sum(g$informative + g$others == 0L),
                    nrow(g))
        else sprintf("%.1f / %.1f", mean(g$informative), mean(g$others)))))
    table <- reshape(cells, idvar = "form", timevar = "case",
                     direction = "wide")
    names(table) <- sub("^cell[.]", "", names(table))
    cat("\n## Forms of the shadow decision, from the same runs\n\n")
    cat("Mean informative / other variables selected (no signal: seeds with",
        "nothing selected) by each form of the first stage alone, without",
        "the confirmation, after the check against guessing. The default's",
        "first stage: fitted null, BH < 0.2, whose candidates the",
        "confirmation then keeps or leaves tentative; without the",
        "confirmation the default is BH < 0.05.\n\n")
    md(table)
}
if (length(realRows)) {
    cat("\n## Real sets: one selection on all samples (seed 1)\n\n")
    md(do.call(rbind, realRows))
}
