# The tables of bench/DEFAULTS.md: learn_weights() at its defaults against
# ranger, read from the kept rows of bench/results/quality-runs/ (no run).
#   Rscript bench/search/defaults-evidence.R
# Each table names the runs it reads. The rankings of the default are the
# same on every build from 66d81e2 to b7d39a6 (the runs' recall and errors
# agree row by row), so recall comes from all of them and times only from
# one run, where quill and ranger ran one after the other.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
for (part in c("quality-methods.R", "quality-report.R", "quality-document.R"))
    source(file.path(benchDir, "lib", part))
runs <- file.path(benchDir, "results", "quality-runs")
read <- function(labels) do.call(rbind, lapply(labels, function(l) cbind(
    utils::read.csv(file.path(runs, paste0(l, ".csv")), stringsAsFactors = FALSE),
    run = l, stringsAsFactors = FALSE)))
pair <- function(rows) {
    rows <- rows[rows$method %in% c("ranger", "quill_defaults"), ]
    rows <- latestRows(rows, c(designKeys, "seed", "method"))
    q <- rows[rows$method == "quill_defaults", ]
    r <- rows[rows$method == "ranger", ]
    merge(q, r, by = c(designKeys, "seed"), suffixes = c(".q", ".r"))
}
show <- function(df) { writeLines(markdownTable(df)); cat("\n") }

# Recall of the default and of ranger, the paired gain, and quill's time
# over ranger's seed by seed (mean, min–max) where `timed` holds both.
designTable <- function(recallRuns, timeRuns) {
    p <- pair(read(recallRuns))
    t <- pair(read(timeRuns))
    groups <- split(p, p[designKeys], drop = TRUE)
    out <- do.call(rbind, lapply(groups, function(g) {
        tg <- merge(g[designKeys][1L, ], t, by = designKeys)
        ratio <- tg$seconds.q / tg$seconds.r
        data.frame(g[1L, designKeys], seeds = nrow(g),
                   default = meanSe(g$recall.q), ranger = meanSe(g$recall.r),
                   gain = meanSe(g$recall.q - g$recall.r, signed = TRUE),
                   `time / ranger` = if (length(ratio))
                       sprintf("%.2f (%.2f–%.2f)", mean(ratio), min(ratio),
                               max(ratio)) else "",
                   `ranger s` = if (length(ratio))
                       sprintf("%.2f", stats::median(tg$seconds.r)) else "",
                   check.names = FALSE)
    }))
    out$design <- factor(out$design, levels = c("easy", "hard", "b3"))
    out[order(out$design, out$n, out$V, out$threads), ]
}

cat("## Designs, n = 200\n\n")
cat("Recall: runs final-designs-designs, final-15seeds-designs (15 seeds on",
    "hard and B3 at 1k and 10k), defaults-chosen-t8-designs (100k). Times:",
    "final3-designs-designs (8 threads, 1k and 10k), final-designs-designs",
    "(1 thread; 8 threads at 50k), defaults-chosen-t8-designs (100k).\n\n")
show(designTable(c("defaults-chosen-t8-designs", "final-designs-designs",
                   "final-15seeds-designs"),
                 c("defaults-chosen-t8-designs", "final-designs-designs",
                   "final3-designs-designs")))
cat("## Designs, n = 100 (run defaults-chosen-n100-t8-designs)\n\n")
show(designTable("defaults-chosen-n100-t8-designs",
                 "defaults-chosen-n100-t8-designs"))

cat("## Real sets, 20 repeats of 5-fold CV (run defaults-chosen-real-20-real)\n\n")
real <- read("defaults-chosen-real-20-real")
real <- real[real$method %in% c("ranger", "quill_defaults"), ]
show(realTable(real))
cat("Seconds to the rankings, summed over the 100 folds (one thread):\n\n")
show(realTimeTable(real))
})
