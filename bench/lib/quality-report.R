# Markdown pieces of the ranking-quality report (also used by the search
# scripts bench/search/explore-*.R) and the tables bench/quality.R builds from its
# runs: recall per design, time ratios to ranger, real-set errors with
# their paired differences to ranger.

meanSd <- function(v, digits = 1) {
    v <- v[!is.na(v)]
    if (!length(v)) return("")
    if (length(v) == 1L) return(sprintf(paste0("%.", digits, "f"), v))
    sprintf(paste0("%.", digits, "f ± %.", digits, "f"), mean(v), stats::sd(v))
}

# Mean ± standard error of the mean; `signed` writes a plus on gains.
meanSe <- function(v, digits = 1, signed = FALSE) {
    v <- v[!is.na(v)]
    if (!length(v)) return("")
    fmt <- paste0(if (signed) "%+." else "%.", digits, "f")
    if (length(v) == 1L) return(sprintf(fmt, v))
    paste(sprintf(fmt, mean(v)), "±",
          sprintf(paste0("%.", digits, "f"), stats::sd(v) / sqrt(length(v))))
}

minMax <- function(v, digits = 0) {
    v <- v[!is.na(v)]
    if (!length(v)) return("")
    fmt <- paste0("%.", digits, "f")
    paste0(sprintf(fmt, min(v)), "–", sprintf(fmt, max(v)))
}

markdownTable <- function(df) {
    cells <- lapply(df, function(col)
        if (is.numeric(col)) format(col, trim = TRUE, big.mark = ",")
        else as.character(col))
    c(paste("|", paste(names(df), collapse = " | "), "|"),
      paste("|", paste(rep("---", ncol(df)), collapse = " | "), "|"),
      paste("|", do.call(paste, c(cells, sep = " | ")), "|"))
}

# The methods present in `rows`, in the order of rankingMethods().
methodOrder <- function(rows)
    intersect(c(names(rankingMethods()), unique(rows$method)), unique(rows$method))

# One row per group of `rows` (split by `by`), one column per method, each
# cell what `cell` makes of that method's rows of the group (and of the
# group's ranger rows, for comparisons).
methodColumns <- function(rows, by, cell, methods = methodOrder(rows)) {
    groups <- split(rows, rows[by], drop = TRUE, sep = "\r")
    out <- lapply(groups, function(g) {
        reference <- g[g$method == "ranger", , drop = FALSE]
        cells <- vapply(methods, function(m) {
            mine <- g[g$method == m, , drop = FALSE]
            if (nrow(mine)) cell(mine, reference) else ""
        }, "")
        cbind(g[1L, by, drop = FALSE], as.data.frame(t(cells), check.names = FALSE))
    })
    out <- do.call(rbind, out)
    rownames(out) <- NULL
    out[do.call(order, unname(as.list(out[by]))), , drop = FALSE]
}

designKeys <- c("design", "V", "n", "threads")

# Where runs overlap (the same method on the same data), the latest run's
# row stands: the counts and errors do not depend on the run, the times do.
latestRows <- function(rows, keys) {
    rows <- rows[order(rows$made), , drop = FALSE]
    rows[!duplicated(rows[keys], fromLast = TRUE), , drop = FALSE]
}
designRows <- function(rows) latestRows(rows, c(designKeys, "seed", "method"))

# Informative variables among the top 20: mean ± se over the seeds, and
# how many seeds the methods ran (where some ran more).
recallTable <- function(rows) {
    rows <- designRows(rows)
    out <- methodColumns(rows, designKeys, function(mine, reference)
        meanSe(mine$recall))
    counts <- methodColumns(rows, designKeys, function(mine, reference)
        as.character(nrow(mine)))
    out$seeds <- apply(counts[setdiff(names(counts), designKeys)], 1L,
                       function(k) paste(sort(unique(as.integer(k[nzchar(k)]))),
                                         collapse = " / "))
    out
}

# A method's recall minus ranger's, seed by seed: mean ± se.
recallGainTable <- function(rows)
    methodColumns(designRows(rows), designKeys, function(mine, reference) {
                      paired <- merge(mine, reference, by = "seed")
                      meanSe(paired$recall.x - paired$recall.y, signed = TRUE)
                  },
                  methods = setdiff(methodOrder(rows), "ranger"))

# Seconds to a ranking: ranger's median, and every other method's time over
# ranger's on the same data in the same run, seed by seed: mean (min–max),
# from the method's latest run.
timeTable <- function(rows) {
    ratios <- methodColumns(rows, designKeys,
        function(mine, reference) {
            run <- mine$run[order(mine$made, decreasing = TRUE)][[1L]]
            paired <- merge(mine[mine$run == run, ],
                            reference[reference$run == run, ], by = "seed")
            r <- paired$seconds.x / paired$seconds.y
            sprintf("%.2f (%.2f–%.2f)", mean(r), min(r), max(r))
        }, methods = setdiff(methodOrder(rows), "ranger"))
    ranger <- methodColumns(rows[rows$method == "ranger", ], designKeys,
        function(mine, reference) sprintf("%.2f", stats::median(mine$seconds)),
        methods = "ranger")
    names(ranger)[names(ranger) == "ranger"] <- "ranger s (median)"
    merge(ranger, ratios, by = designKeys, sort = FALSE)
}

# Each kind of informative variable of the hard design among the top 20.
kindTable <- function(rows) {
    rows <- designRows(rows)
    hard <- rows[rows$design == "hard", , drop = FALSE]
    if (!nrow(hard)) return(NULL)
    methodColumns(hard, designKeys, function(mine, reference) {
        counts <- do.call(rbind, lapply(strsplit(mine$kinds, ";"), function(k) {
            parts <- strsplit(k, "=")
            stats::setNames(as.numeric(vapply(parts, `[`, "", 2L)),
                            vapply(parts, `[`, "", 1L))
        }))
        paste(sprintf("%.1f", colMeans(counts)[c("moderate", "weak", "xor")]),
              collapse = " / ")
    })
}

realKeys <- c("set", "top")

# CV error of the judging forest on each method's top variables (mean over
# the repeats of misclassified / samples) and, for every other method, its
# held-out error minus ranger's fold by fold: mean ± se over the folds.
realTable <- function(rows) {
    rows <- latestRows(rows, c("set", "repeat_", "fold", "method", "top"))
    methodColumns(rows, realKeys, function(mine, reference) {
        cvError <- mean(tapply(mine$wrong, mine$repeat_, sum) /
                        tapply(mine$held_out, mine$repeat_, sum))
        if (identical(mine$method[[1L]], "ranger") || !nrow(reference))
            return(sprintf("%.3f", cvError))
        paired <- merge(mine, reference, by = c("repeat_", "fold"))
        gap <- (paired$wrong.x - paired$wrong.y) / paired$held_out.x
        sprintf("%.3f (%s)", cvError, meanSe(gap, 3, signed = TRUE))
    })
}

# Seconds to a ranking on the real sets, summed over every fold and repeat.
realTimeTable <- function(rows) {
    rows <- latestRows(rows, c("set", "repeat_", "fold", "method", "top"))
    once <- rows[rows$top == min(rows$top), , drop = FALSE]
    methodColumns(once, "set", function(mine, reference)
        sprintf("%.1f", sum(mine$seconds)))
}
