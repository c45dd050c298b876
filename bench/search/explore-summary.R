# Tables of bench/history/defaults-search-2026.md from the exploration's CSVs: mean ± sd over the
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

# The condensed tables of bench/history/defaults-search-2026.md: chosen settings of each stage,
# their counts per data cell and the seconds of one wide cell.
digestTable <- function(rows, pick, secondsCell, value = "all") {
    rows <- rows[rows$setting %in% pick, ]
    rows <- rows[order(match(rows$setting, pick)), ]
    out <- wideTable(rows, value)
    seconds <- wideTable(rows, "seconds", 2)
    for (cl in secondsCell)
        out[[paste("seconds,", cl)]] <- seconds[[cl]]
    out
}

digestPicks <- function() list(
    grid = list(secondsCell = "V=10,000 n=200", pick = c(
        "defaults", "defaults, no stop", "k=1 T=1000 I=100", "k=2 T=300 I=100",
        "k=2 T=1000 I=50", "k=2 T=1000 I=100", "k=2 T=3000 I=50", "k=2 T=3000 I=100",
        "k=2 T=10000 I=20", "k=3 T=1000 I=100", "k=5 T=300 I=100",
        "k=5 T=1000 I=100", "k=1 T=3000 I=100")),
    scale = list(secondsCell = "V=50,000 n=200", pick = c(
        "k=2 T=10*sqrt(V) I=100", "k=2 T=20*sqrt(V) I=50", "k=2 T=20*sqrt(V) I=100",
        "k=2 T=40*sqrt(V) I=50", "k=2 T=80*sqrt(V) I=25", "k=1 T=20*sqrt(V) I=100",
        "k=1 T=40*sqrt(V) I=50")),
    iterations = list(secondsCell = c("V=10,000 n=200", "V=50,000 n=200"), pick = c(
        "k=2 T=500 I=100", "k=2 T=500 I=200", "k=2 T=500 I=400", "k=2 T=1000 I=100",
        "k=2 T=1000 I=200", "k=2 T=1000 I=400", "k=2 T=2000 I=200",
        "k=2 T=2000 I=400", "k=1 T=1000 I=200", "k=1 T=1000 I=400")))

# Every table of bench/history/defaults-search-2026.md, in its order.
printDigest <- function(outDir) {
    show <- function(title, table) {
        cat("\n####", title, "\n\n")
        writeLines(markdownTable(table))
    }
    picks <- digestPicks()
    for (stage in names(picks)) {
        p <- picks[[stage]]
        show(stage, digestTable(readStage(outDir, stage), p$pick, p$secondsCell))
    }
    rules <- readStage(outDir, "rules")
    settings <- unique(rules$setting)
    show("rules", cellTable(rules, settings, c("defaults", "ranger", settings[[6L]])))
    holdout <- readStage(outDir, "holdout")
    show("holdout", cellTable(holdout, c("defaults", "proposed", "ranger"),
                              c("defaults", "proposed", "ranger")))
    show("holdout: iterations run", cellTable(holdout, "proposed", value = "iterations_run"))
    stop <- readStage(outDir, "stop")
    show("stop", wideTable(stop))
    show("stop: iterations run", wideTable(stop, "iterations_run", 0))
    show("stop: seconds", wideTable(stop, "seconds", 2))
    nodes <- readStage(outDir, "nodes")
    nodes <- nodes[order(grepl("defaults", nodes$setting), nodes$setting), ]
    show("nodes", wideTable(nodes))
    show("nodes: seconds", wideTable(nodes, "seconds", 2))
    weak <- bestFirst(readStage(outDir, "weak"))
    show("weak", digestTable(weak, unique(weak$setting), "V=10,000 n=200"))
    joint <- readStage(outDir, "joint")
    for (k in c("all", "moderate", "weak", "xor"))
        show(paste("joint:", k), wideTable(joint, k))
    xor <- readStage(outDir, "xor")
    show("xor", digestTable(xor, unique(xor$setting), c("V=20 n=500", "V=100 n=500")))
}

# The transpose of wideTable(): one row per data cell, one column per
# setting, then the seconds of the settings named in `timed`.
cellTable <- function(rows, settings, timed = character(), value = "all") {
    keys <- unique(rows[order(rows$V, rows$n, -rows$effect), c("V", "n", "effect")])
    out <- data.frame(V = format(keys$V, big.mark = ",", trim = TRUE), n = keys$n,
                      effect = keys$effect, check.names = FALSE)
    pick <- function(s, column, digits) vapply(seq_len(nrow(keys)), function(i) {
        v <- rows[[column]][rows$setting == s & rows$V == keys$V[i] &
                            rows$n == keys$n[i] & rows$effect == keys$effect[i]]
        if (length(v)) meanSd(v, digits) else ""
    }, "")
    for (s in settings) out[[s]] <- pick(s, value, 1)
    for (s in timed) out[[paste("seconds,", s)]] <- pick(s, "seconds", 2)
    out
}
