# Data with missing cells: how well quill's default ranking finds the
# informative variables, and how well predict() classifies held-out samples
# that miss values too, beside ranger (whose trees also grow on missing
# values) and a univariate reference, on the same data and threads. Nothing
# is imputed by any method. The runs of every data set go one after the
# other in one process, so their times compare.
#
#   R_LIBS=LIB:$HOME/.cache/quill-bench-peers \
#       Rscript bench/search/missing-cells.R [seeds] [threads] [V,...] [csv]
#
# defaults: 10 seeds, 4 threads, V = 1000,10000, bench/results/missing-cells.csv;
# the summary (means and standard errors over the seeds) is printed and
# written beside the csv as a .md file.

args <- commandArgs(TRUE)
arg <- function(i, default) if (length(args) >= i) args[[i]] else default
seeds <- seq_len(as.integer(arg(1L, "10")))
threads <- as.integer(arg(2L, "4"))
sizes <- as.integer(strsplit(arg(3L, "1000,10000"), ",")[[1L]])
csv <- arg(4L, "bench/results/missing-cells.csv")
suppressPackageStartupMessages({
    library(quill)
    library(ranger)
})

# n training and n held-out samples of two alternating classes, V standard
# normal variables. The first 20 are informative: their class-2 mean is
# shifted by 0.3 to 0.8 sd in even steps (weaker than B3 of bench/run.R,
# so that neither ranking finds them all).
# Missing cells fall in 120 columns, the 20 informative ones and 100 noise
# columns drawn at random: none ("complete"); 10 % of their cells at random
# ("at random"); or, in the informative columns, 15 % of the cells of
# class 1 and 5 % of class 2, the noise columns keeping 10 % at random
# ("by class": the missing cells themselves then say something about the
# class, in the informative columns only, so that the informative set
# stays the 20 shifted variables).
missingCellsData <- function(n, V, seed, pattern, informative = 20L,
                             columns = 120L, share = 0.1) {
    set.seed(seed)
    total <- 2L * n
    y <- factor(rep_len(c("class1", "class2"), total))
    second <- y == "class2"
    x <- matrix(stats::rnorm(total * V), total, V,
                dimnames = list(NULL, sprintf("V%d", seq_len(V))))
    shift <- seq(0.3, 0.8, length.out = informative)
    for (j in seq_len(informative))
        x[second, j] <- x[second, j] + shift[j]
    noise <- informative + sort(sample.int(V - informative,
                                           columns - informative))
    byClass <- ifelse(second, 1.5 * share, 0.5 * share)
    if (pattern != "complete")
        for (j in c(seq_len(informative), noise)) {
            odds <- if (pattern == "by class" && j <= informative) byClass
                    else share
            x[stats::runif(total) < odds, j] <- NA
        }
    train <- seq_len(n)
    list(x = x[train, ], y = y[train], xt = x[-train, ], yt = y[-train],
         informative = colnames(x)[seq_len(informative)])
}

# Welch's t per variable on the values present, largest |t| first.
welchRanking <- function(x, y) {
    a <- x[y == levels(y)[1L], , drop = FALSE]
    b <- x[y == levels(y)[2L], , drop = FALSE]
    na <- colSums(!is.na(a))
    nb <- colSums(!is.na(b))
    va <- apply(a, 2L, stats::var, na.rm = TRUE)
    vb <- apply(b, 2L, stats::var, na.rm = TRUE)
    t <- (colMeans(b, na.rm = TRUE) - colMeans(a, na.rm = TRUE)) /
        sqrt(va / na + vb / nb)
    t[!is.finite(t)] <- 0
    colnames(x)[order(-abs(t))]
}

recall <- function(ranking, informative)
    sum(ranking[seq_along(informative)] %in% informative)

seconds <- function(expr) {
    gc(FALSE)
    start <- proc.time()[["elapsed"]]
    value <- expr
    list(value = value, seconds = proc.time()[["elapsed"]] - start)
}

# One data set: quill's ranking at its defaults and its forest on the best
# 20 of it (learn_curves' defaults, but 500 trees as ranger grows, kept for
# predict(); the training samples stand in for its test set), then ranger
# at its defaults (500 trees, mtry = floor(sqrt(V)), impurity importance)
# and its prediction, ranger's forest on quill's best 20 (to tell the
# ranking's share of the held-out error from the forest's), then Welch's t.
oneRun <- function(V, seed, pattern, n = 200L) {
    d <- missingCellsData(n, V, seed, pattern)
    set.seed(seed)
    q <- seconds(learn_weights(d$x, d$y, threads = threads, verbose = FALSE))
    set.seed(seed)
    forest <- seconds(learn_curves(d$x, d$y, d$x, d$y, score = q$value,
                                   trees = 500, keep_forest = TRUE,
                                   threads = threads))
    qError <- mean(predict(forest$value, d$xt) != d$yt)
    set.seed(seed)
    r <- seconds(ranger(x = d$x, y = d$y, importance = "impurity",
                        num.threads = threads, verbose = FALSE))
    rRanking <- names(sort(r$value$variable.importance, decreasing = TRUE))
    rError <- mean(predict(r$value, d$xt, num.threads = threads)$predictions
                   != d$yt)
    top <- q$value$ranking[1:20]
    set.seed(seed)
    onTop <- ranger(x = d$x[, top], y = d$y, num.threads = threads,
                    verbose = FALSE)
    topError <- mean(predict(onTop, d$xt[, top], num.threads = threads)$predictions
                     != d$yt)
    w <- seconds(welchRanking(d$x, d$y))
    data.frame(V = V, seed = seed, pattern = pattern,
               method = c("quill", "ranger", "ranger_on_quill_top20", "welch_t"),
               recall = c(recall(q$value$ranking, d$informative),
                          recall(rRanking, d$informative), NA,
                          recall(w$value, d$informative)),
               rank_seconds = c(q$seconds, r$seconds, NA, w$seconds),
               heldout_error = c(qError, rError, topError, NA),
               forest_seconds = c(forest$seconds, NA, NA, NA),
               missing_share = mean(is.na(d$x)),
               threads = threads, stringsAsFactors = FALSE)
}

patterns <- c("complete", "at random", "by class")
rows <- list()
for (V in sizes) for (pattern in patterns) for (seed in seeds) {
    rows[[length(rows) + 1L]] <- oneRun(V, seed, pattern)
    message(sprintf("V = %d, %s, seed %d done", V, pattern, seed))
}
runs <- do.call(rbind, rows)
utils::write.csv(runs, csv, row.names = FALSE)

se <- function(v) stats::sd(v) / sqrt(length(v))
summary <- do.call(rbind, lapply(split(runs, list(runs$method, runs$pattern,
                                                  runs$V), drop = TRUE),
    function(r) data.frame(
        V = r$V[1L], pattern = r$pattern[1L], method = r$method[1L],
        recall = if (anyNA(r$recall)) "" else
            sprintf("%.1f (%.2f)", mean(r$recall), se(r$recall)),
        heldout_error = if (anyNA(r$heldout_error)) "" else
            sprintf("%.3f (%.3f)", mean(r$heldout_error), se(r$heldout_error)),
        rank_seconds = if (anyNA(r$rank_seconds)) "" else
            sprintf("%.2f", stats::median(r$rank_seconds)),
        stringsAsFactors = FALSE)))
summary <- summary[order(summary$V, match(summary$pattern, patterns),
                         summary$method), ]
lines <- c(sprintf(paste0("Missing cells: %d seeds, %d threads, n = 200 ",
                          "training and 200 held-out samples; recall of the ",
                          "20 informative variables in the top 20, held-out ",
                          "error, as mean (standard error); median seconds ",
                          "of the ranking."), length(seeds), threads), "",
           paste("|", paste(names(summary), collapse = " | "), "|"),
           paste("|", paste(rep("---", ncol(summary)), collapse = " | "), "|"),
           apply(summary, 1L, function(r) paste("|", paste(r, collapse = " | "), "|")))
writeLines(lines)
writeLines(lines, sub("\\.csv$", ".md", csv))
