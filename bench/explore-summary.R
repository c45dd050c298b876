# Tables of bench/DEFAULTS.md from the exploration's CSVs: mean and spread
# over the seeds of each data cell and setting (meanSd(), markdownTable()
# come from quality-report.R).
summarizeRuns <- function(rows, by = c("V", "n", "effect", "setting"),
                          counts = "all") {
    groups <- split(rows, rows[by], drop = TRUE)
    out <- do.call(rbind, lapply(groups, function(g) {
        data.frame(g[1L, by, drop = FALSE],
                   lapply(stats::setNames(counts, counts), function(k) meanSd(g[[k]])),
                   range = paste0(min(g$all), "–", max(g$all)),
                   seconds = sprintf("%.2f", mean(g$seconds)),
                   iterations = if (all(is.na(g$iterations_run))) "" else
                       sprintf("%.0f", mean(g$iterations_run)),
                   seeds = nrow(g), check.names = FALSE)
    }))
    out[do.call(order, unname(as.list(out[by]))), , drop = FALSE]
}

printSummary <- function(outDir) {
    for (f in list.files(outDir, pattern = "\\.csv$", full.names = TRUE)) {
        rows <- utils::read.csv(f, check.names = FALSE, stringsAsFactors = FALSE)
        kinds <- setdiff(names(rows), c("design", "V", "n", "effect", "seed", "setting",
                                        "seconds", "iterations_run"))
        cat("\n##", sub("\\.csv$", "", basename(f)), "\n\n")
        writeLines(markdownTable(summarizeRuns(rows, counts = kinds)))
    }
}
