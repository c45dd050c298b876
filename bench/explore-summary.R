# Tables of bench/DEFAULTS.md from the exploration's CSVs: mean ± sd over the
# seeds of each data cell and setting (meanSd(), minMax() and
# markdownTable() come from quality-report.R).

# One row per setting, one column per data cell (V, n and, when it varies,
# the effect): the mean ± sd of `value`, or of the seconds.
wideTable <- function(rows, value = "all", digits = 1) {
    cell <- paste0("V=", format(rows$V, big.mark = ",", trim = TRUE), " n=", rows$n)
    if (length(unique(rows$effect)) > 1L)
        cell <- paste0(cell, " e=", rows$effect)
    cells <- unique(cell[order(rows$V, rows$n, -rows$effect)])
    settings <- unique(rows$setting)
    out <- data.frame(setting = settings, check.names = FALSE)
    for (cl in cells)
        out[[cl]] <- vapply(settings, function(s) {
            v <- rows[[value]][rows$setting == s & cell == cl]
            if (length(v)) meanSd(v, digits) else ""
        }, "")
    out$seeds <- vapply(settings, function(s)
        as.character(min(table(cell[rows$setting == s]))), "")
    out
}

# The settings by their mean count over all cells, best first.
bestFirst <- function(rows, value = "all") {
    means <- tapply(rows[[value]], rows$setting, mean)
    rows[order(match(rows$setting, names(sort(means, decreasing = TRUE)))), ]
}

readStage <- function(outDir, stage)
    utils::read.csv(file.path(outDir, paste0(stage, ".csv")), check.names = FALSE,
                    stringsAsFactors = FALSE)

printSummary <- function(outDir) {
    for (f in list.files(outDir, pattern = "\\.csv$")) {
        stage <- sub("\\.csv$", "", f)
        rows <- bestFirst(readStage(outDir, stage))
        kinds <- setdiff(names(rows), c("design", "V", "n", "effect", "seed", "setting",
                                        "seconds", "iterations_run", "all"))
        cat("\n##", stage, ": informative variables in the top k\n\n")
        writeLines(markdownTable(wideTable(rows)))
        for (k in kinds) {
            cat("\n##", stage, ":", k, "\n\n")
            writeLines(markdownTable(wideTable(rows, k)))
        }
        cat("\n##", stage, ": seconds (6 runs in parallel)\n\n")
        writeLines(markdownTable(wideTable(rows, "seconds", 2)))
        if (any(!is.na(rows$iterations_run))) {
            cat("\n##", stage, ": iterations run\n\n")
            writeLines(markdownTable(wideTable(rows, "iterations_run", 0)))
        }
    }
}
