# bench/results/kinds-results.md: the tables of every run kept in
# bench/results/kinds-runs/, in the form of bench/results/quality-results.md
# (markdownTable(), meanSe(), methodColumns() and latestRows() come from
# quality-report.R, machineLine() and provenance() from quality-document.R).

kindsKeys <- c("design", "V", "n", "threads")

# Every run's rows, each with the run (file) it came from.
readKindsRuns <- function(runsDir) {
    files <- list.files(runsDir, pattern = "[.]csv$", full.names = TRUE)
    if (!length(files)) return(NULL)
    rows <- do.call(rbind, lapply(files, function(f) cbind(
        utils::read.csv(f, stringsAsFactors = FALSE),
        run = sub("[.]csv$", "", basename(f)), stringsAsFactors = FALSE)))
    rows$note[is.na(rows$note)] <- ""
    rows
}

# Where runs overlap (the same method on the same data), the latest run's
# row stands: the rankings do not depend on the run, the times do.
latestKinds <- function(rows) latestRows(rows, c(kindsKeys, "seed", "method"))

kindsMethodOrder <- function(rows)
    intersect(names(kindsMethods()), unique(rows$method))

# One row per design, width and thread count in the designs' order.
kindsColumns <- function(rows, cell, methods = kindsMethodOrder(rows)) {
    out <- methodColumns(rows, kindsKeys, cell, methods)
    out <- out[order(match(out$design, names(kindDesigns)), out$V, out$n,
                     out$threads), , drop = FALSE]
    rownames(out) <- NULL
    out
}

ranked <- function(rows) rows[rows$status == "ok", , drop = FALSE]

recallCell <- function(mine, reference) {
    good <- ranked(mine)
    if (!nrow(good)) return("refused")
    cell <- meanSe(good$recall)
    if (nrow(good) < nrow(mine))
        cell <- sprintf("%s (%d refused)", cell, nrow(mine) - nrow(good))
    cell
}

recallTable <- function(rows) {
    out <- kindsColumns(rows, recallCell)
    k <- tapply(rows$k, rows$design, max)
    seeds <- kindsColumns(rows, function(mine, reference)
        as.character(length(unique(mine$seed))))
    cbind(out[kindsKeys], k = as.integer(k[out$design]),
          out[setdiff(names(out), kindsKeys)],
          seeds = apply(seeds[setdiff(names(seeds), kindsKeys)], 1L, function(s)
              paste(sort(unique(as.integer(s[nzchar(s)]))), collapse = " / ")))
}

# One line per design and width at the lowest thread count of the rows,
# where every method ran: quill's recall, or where it refuses the data what
# a user runs instead (the formula method, or quill after na.roughfix()),
# and the same for randomForest, beside ranger and the univariate
# reference.
summaryTable <- function(rows) {
    rows <- rows[rows$threads == min(rows$threads), , drop = FALSE]
    out <- kindsColumns(rows, recallCell)
    column <- function(m) if (m %in% names(out)) out[[m]] else rep("", nrow(out))
    instead <- function(main, others) {
        cell <- column(main)
        for (m in others) {
            stand <- column(m)
            use <- cell == "refused" & nzchar(stand)
            cell[use] <- sprintf("refused; %s %s", sub("^[^_]*_", "", m), stand[use])
        }
        cell
    }
    k <- tapply(rows$k, rows$design, max)
    data.frame(out[c("design", "V", "n")], k = as.integer(k[out$design]),
               quill = instead("quill", c("quill_formula", "quill_roughfix")),
               ranger = column("ranger"),
               randomForest = instead("randomForest", "randomForest_roughfix"),
               univariate = column("univariate"), threads = out$threads)
}

gainTable <- function(rows)
    kindsColumns(rows, function(mine, reference) {
        paired <- merge(ranked(mine), ranked(reference), by = "seed")
        if (!nrow(paired)) return(if (nrow(ranked(mine))) "" else "refused")
        meanSe(paired$recall.x - paired$recall.y, signed = TRUE)
    }, methods = setdiff(kindsMethodOrder(rows), "ranger"))

# ranger's median seconds in its latest run, and every other method's time
# over ranger's, seed by seed on the same data in the same run (the
# method's latest run): `rows` of every run.
timeTable <- function(rows) {
    ratios <- kindsColumns(rows, function(mine, reference) {
        mine <- ranked(mine)
        if (!nrow(mine)) return("")
        run <- mine$run[order(mine$made, decreasing = TRUE)][[1L]]
        reference <- ranked(reference)
        paired <- merge(mine[mine$run == run, ],
                        reference[reference$run == run, ], by = "seed")
        if (!nrow(paired)) return("")
        r <- paired$seconds.x / paired$seconds.y
        sprintf("%.2f (%.2f–%.2f)", mean(r), min(r), max(r))
    }, methods = setdiff(kindsMethodOrder(rows), "ranger"))
    ranger <- kindsColumns(rows[rows$method == "ranger", ], function(mine, reference) {
        run <- mine$run[order(mine$made, decreasing = TRUE)][[1L]]
        sprintf("%.2f", stats::median(mine$seconds[mine$run == run]))
    }, methods = "ranger")
    names(ranger)[names(ranger) == "ranger"] <- "ranger s (median)"
    merge(ranger, ratios, by = kindsKeys, sort = FALSE)
}

# The designs with more than one kind of informative variable: the mean
# count of each kind among the top k.
kindTable <- function(rows) {
    several <- grepl(";", rows$kinds)
    designs <- unique(rows$design[several])
    if (!length(designs)) return(NULL)
    picked <- rows[rows$design %in% designs, , drop = FALSE]
    kindsColumns(picked, function(mine, reference) {
        good <- ranked(mine)
        if (!nrow(good)) return("refused")
        counts <- do.call(rbind, lapply(strsplit(good$kinds, ";"), function(k) {
            parts <- strsplit(k, "=")
            stats::setNames(as.numeric(vapply(parts, `[`, "", 2L)),
                            vapply(parts, `[`, "", 1L))
        }))
        paste(sprintf("%s %.1f", colnames(counts), colMeans(counts)),
              collapse = " / ")
    })
}

# What each method said when it refused, once per method and message.
refusalLines <- function(rows) {
    refused <- rows[rows$status == "refused", , drop = FALSE]
    if (!nrow(refused)) return(character())
    # the start of a message names the reason; its rest names columns
    refused$why <- substr(refused$note, 1L, 24L)
    once <- refused[!duplicated(refused[c("method", "why")]), , drop = FALSE]
    vapply(seq_len(nrow(once)), function(i) {
        designs <- unique(refused$design[refused$method == once$method[[i]] &
                                         refused$why == once$why[[i]]])
        note <- once$note[[i]]
        if (nchar(note) > 120L) note <- paste0(substr(note, 1L, 117L), "...")
        sprintf("- `%s` on %s: \"%s\"", once$method[[i]],
                paste(designs, collapse = ", "), note)
    }, "")
}

designLines <- function() {
    table <- data.frame(design = names(kindDesigns),
                        n = vapply(kindDesigns, `[[`, 0L, "n"),
                        V = vapply(kindDesigns, function(d)
                            paste(format(d$V, big.mark = ",", trim = TRUE),
                                  collapse = ", "), ""),
                        data = vapply(kindDesigns, `[[`, "", "about"))
    markdownTable(table)
}

kindsDocument <- function(runsDir) {
    rows <- readKindsRuns(runsDir)
    head <- c("# Rankings on the data users bring", "",
      paste("Made by `bench/kinds.R` (`make bench` runs it on 1 and 8 threads",
            "with randomForest up to V = 1,000); the raw rows are in",
            "bench/results/kinds-runs/, the designs in bench/lib/kinds-designs.R",
            "and the methods in bench/lib/kinds-methods.R; bench/README.md says",
            "how each run was made."), "",
      paste("Machine:", machineLine()), "",
      "Designs (k, the informative variables, in brackets where it is not 20):", "",
      designLines(), "",
      paste("Methods: `ranger` (500 trees, impurity importance,",
            "respect.unordered.factors = \"order\", missing cells as ranger grows",
            "on them); `quill` (`learn_weights()` at its defaults on the data as",
            "they are: a data frame with its factors, a matrix with its missing",
            "cells); `quill_formula` (the formula method, where factors are among",
            "the columns; a factor ranks where its best dummy ranks);",
            "`quill_roughfix` and `randomForest_roughfix` (`na.roughfix()` first,",
            "where cells are missing); `randomForest` (defaults, MeanDecreaseGini);",
            "`univariate` (Welch's t on two classes, the F statistic on more, on",
            "numeric columns and ordered factors' codes; the chi-square of the",
            "level-by-class table on unordered factors; present values only;",
            "ranked by p-value). `threads` is quill's `threads` and ranger's",
            "num.threads; randomForest and the univariate reference use one",
            "thread and are listed with the first thread count of their run."), "")
    if (is.null(rows)) return(c(head, "No runs recorded."))
    latest <- latestKinds(rows)
    hard <- kindTable(latest)
    refusals <- refusalLines(latest)
    c(head, provenance(rows), "",
      "## Summary: recall on the fewest threads of the runs, mean ± se over seeds", "",
      markdownTable(summaryTable(latest)), "",
      "## Recall: informative variables among the top k, mean ± se over seeds", "",
      markdownTable(recallTable(latest)), "",
      "## Recall minus ranger's, seed by seed (mean ± se)", "",
      markdownTable(gainTable(latest)), "",
      "## Time to a ranking: ranger's seconds, every other method's time ÷ ranger's", "",
      "Ratios seed by seed on the same data in the same run: mean (min–max).", "",
      markdownTable(timeTable(rows)), "",
      if (!is.null(hard)) c("## By kind: each kind's count among the top k", "",
                            markdownTable(hard), ""),
      if (length(refusals)) c("## Refusals", "", refusals, ""))
}
