# select_variables() against Boruta where the variables outnumber the
# samples a thousandfold: the wide designs of bench/lib/selection-common.R
# (n = 40-100, V = 20,000-100,000; shifts of one sd, correlated blocks, no
# signal, strong shifts), ten seeds each.  Per design and method: the
# informative and the other variables selected, the false share (others
# over selected, 0 for an empty selection), the runs with nothing
# selected, the seconds; for quill also its small predictive set, and its
# estimated false share against the realised one.  Prints Markdown tables.
#
#   QUILL_BENCH_CACHE=DIR R_LIBS=LIB:PEERS Rscript bench/selection-wide.R
#
# QUILL_BENCH_THREADS (default 6): quill runs one task at a time on that
# many threads, Boruta's forest on that many threads, one after the other
# for every seed.  QUILL_BENCH_SEEDS (default 1:10, e.g. "1:3"),
# QUILL_BENCH_DESIGNS (a comma-separated list of design numbers, default
# all) and QUILL_BENCH_METHODS (any of quill, boruta, prototype; default
# quill and boruta) pick parts; prototype is
# bench/search/selection-prototype.R.  Boruta's runs do not depend on
# quill: with a cache they are computed once.
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/selection-common.R")
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "6"))
seeds <- eval(parse(text = Sys.getenv("QUILL_BENCH_SEEDS", "1:10")))
designs <- names(wideDesigns)
pick <- Sys.getenv("QUILL_BENCH_DESIGNS")
if (nzchar(pick))
    designs <- designs[as.integer(strsplit(pick, ",")[[1L]])]
methods <- strsplit(Sys.getenv("QUILL_BENCH_METHODS", "quill,boruta"),
                    ",")[[1L]]
haveBoruta <- requireNamespace("Boruta", quietly = TRUE)
build <- quillBuild()

## quill at its defaults.  Fields of the result that older builds lack
## come back NULL.
runQuill <- function(d, seed) {
    set.seed(seed)
    t <- system.time(sel <- suppressMessages(suppressWarnings(
        select_variables(d$x, d$y, keep_forest = FALSE,
                         verbose = FALSE))))[["elapsed"]]
    tab <- as.data.frame(sel)
    list(selected = sel$selected, predictive = sel$predictive$variables,
         false_share = sel$false_share,
         table = utils::head(tab[order(tab$q_value), c("variable", "q_value")],
                             200L),
         seconds = t)
}

if ("prototype" %in% methods) {
    source("bench/search/selection-prototype.R")
    protoLabel <- substr(unname(tools::md5sum("bench/search/selection-prototype.R")),
                         1L, 8L)
}
options(quill.threads = threads)
plan(sequential)
say(sprintf("# wide designs: quill %s (build %s) on %d threads, Boruta %s on %d threads, one after the other per seed; R %s, %d cores (shared)",
            packageVersion("quill"), build, threads,
            if (haveBoruta) packageVersion("Boruta") else "-", threads,
            getRversion(), parallel::detectCores()))
rows <- list()
calibration <- list()
for (design in designs) for (seed in seeds) {
    d <- wideDesigns[[design]](seed)
    label <- sprintf("%s-%d", designLabel(design), seed)
    runs <- list()
    if ("quill" %in% methods)
        runs$quill <- cached(sprintf("wide-quill-%s-%s", build, label),
                             function() runQuill(d, seed))
    if ("prototype" %in% methods)
        runs$prototype <- cached(sprintf("wide-proto-%s-%s-%s", build,
                                         protoLabel, label), function() {
            t <- system.time(r <- protoSelect(d$x, d$y, seed, threads))
            r$seconds <- c(r$seconds, total = t[["elapsed"]])
            r
        })
    if ("boruta" %in% methods && haveBoruta)
        runs$Boruta <- cached(sprintf("wide-boruta-%s-t%d", label, threads),
                              function() runBoruta(d$x, d$y, seed, threads))
    for (m in names(runs)) {
        r <- runs[[m]]
        sets <- list(r$selected)
        if (!is.null(r$predictive)) sets$predictive <- r$predictive
        for (k in seq_along(sets)) {
            sel <- sets[[k]]
            inf <- sum(sel %in% d$informative)
            rows[[length(rows) + 1L]] <- data.frame(
                design = design, seed = seed,
                method = if (k == 1L) m else paste(m, "predictive"),
                informative = inf, others = length(sel) - inf,
                false_share = if (length(sel)) 1 - inf / length(sel) else 0,
                estimated = if (k == 1L && !is.null(r$false_share))
                    r$false_share else NA_real_,
                seconds = r$seconds[[length(r$seconds)]],
                check.names = FALSE)
        }
        say(sprintf("  %s seed %d %s: %d informative, %d others, %.1f s",
                    design, seed, m, sum(r$selected %in% d$informative),
                    sum(!r$selected %in% d$informative),
                    r$seconds[[length(r$seconds)]]))
        if (!is.null(r$table))
            calibration[[length(calibration) + 1L]] <- data.frame(
                design = design, seed = seed, method = m,
                q = r$table$q_value,
                informative = r$table$variable %in% d$informative)
    }
}
if (length(rows)) {
    all <- do.call(rbind, rows)
    key <- interaction(all$design, all$method, drop = TRUE, lex.order = TRUE)
    summary <- do.call(rbind, lapply(split(all, key), function(g) data.frame(
        design = g$design[1L], method = g$method[1L], seeds = nrow(g),
        informative = mean(g$informative), others = mean(g$others),
        false_share = mean(g$false_share),
        estimated = mean(g$estimated),
        empty = sum(g$informative + g$others == 0L),
        seconds = mean(g$seconds))))
    summary <- summary[order(match(summary$design, designs),
                             summary$method), ]
    summary[] <- lapply(summary, function(col)
        if (is.numeric(col)) round(col, 3) else col)
    cat("\n## Wide designs: mean over seeds\n\n")
    cat("informative: of 10 (none without signal); false_share: others over",
        "selected, 0 when nothing is selected; estimated: the false share",
        "quill states for its set; empty: seeds with nothing selected\n\n")
    source("bench/lib/quality-report.R")
    writeLines(markdownTable(summary))
}
## The stated q-value against the realised false share: for every level,
## the variables at or below it, pooled over the seeds of a design.
if (length(calibration)) {
    cal <- do.call(rbind, calibration)
    levels <- c(0.01, 0.05, 0.1, 0.2, 0.3)
    cat("\n## q-values against the realised false share (signal designs)\n\n")
    cat("| design | method | q at most | selected per seed | realised false share |\n")
    cat("| --- | --- | --- | --- | --- |\n")
    for (design in unique(cal$design)) for (m in unique(cal$method))
        for (level in levels) {
        one <- cal[cal$design == design & cal$method == m, ]
        g <- one[one$q <= level, ]
        n <- length(unique(one$seed))
        if (!n) next
        cat(sprintf("| %s | %s | %s | %.1f | %s |\n", design, m, format(level),
                    nrow(g) / n,
                    if (nrow(g)) sprintf("%.3f", mean(!g$informative))
                    else "-"))
    }
}
