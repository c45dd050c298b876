# Quick checks of the ranking scores of learn_weights(), beside the full
# benchmark (bench/quality.R): recall on a few designs, what the learned
# weights add to the Gini score, where four classes lose informative
# variables, and the top-10 cross-validated error on a four-class gene
# expression set.
#   R_LIBS=LIB Rscript bench/score-checks.R
# Environment: QUILL_SCORE_SEEDS seeds per design (default 5),
# QUILL_SCORE_REPEATS repeats of the 5-fold CV (default 3),
# QUILL_BENCH_THREADS threads for quill and ranger (default 4).
# Needs ranger and randomForest; the CV part needs plsgenomics (SRBCT) and
# is skipped without it.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(normalizePath(file)) else "bench"
source(file.path(benchDir, "quality-data.R"))
suppressPackageStartupMessages({
    library(quill)
    library(ranger)
    library(randomForest)
})
seeds <- seq_len(as.integer(Sys.getenv("QUILL_SCORE_SEEDS", "5")))
repeats <- as.integer(Sys.getenv("QUILL_SCORE_REPEATS", "3"))
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "4"))

quillRanking <- function(...) function(x, y)
    learn_weights(x, y, ..., threads = threads, verbose = FALSE)$ranking
rangerRanking <- function(x, y) {
    fit <- ranger(x = x, y = y, importance = "impurity", num.threads = threads)
    names(sort(fit$variable.importance, decreasing = TRUE))
}
# The weighting run's trees at uniform weights: one iteration of all the
# trees its 20 iterations grow (473 per iteration on the 500 it zooms on).
uniformTrees <- 20L * round(100 * 500^0.25)
rankers <- list(gini = quillRanking(), error = quillRanking(score = "error"),
                `gini, 1 iteration` = quillRanking(iterations = 1),
                `gini, uniform weights` = quillRanking(iterations = 1,
                                                       trees = uniformTrees),
                weights = quillRanking(score = "weights"), ranger = rangerRanking)

fourClasses <- function(n, V, seed) {
    s <- simulate_wide(n = n, p = V, informative = 20, classes = 4,
                       effect = 0.7, seed = seed)
    list(x = s$x, y = s$y, kinds = list(shift = s$informative))
}
designs <- list(`hard, V = 1,000` = function(s) hardDesign(100, 1000, s),
                `hard, V = 10,000` = function(s) hardDesign(100, 10000, s),
                `4 classes, V = 2,000` = function(s) fourClasses(100, 2000, s))

hits <- function(ranking, kinds) {
    informative <- unlist(kinds, use.names = FALSE)
    sum(head(ranking, length(informative)) %in% informative)
}
meanSd <- function(v) sprintf("%.1f ± %.1f", mean(v), stats::sd(v))

recallTable <- function(rankers, designs) {
    rows <- lapply(names(designs), function(dn) {
        data <- lapply(seeds, designs[[dn]])
        vapply(rankers, function(rank) {
            found <- seconds <- double(length(seeds))
            for (i in seq_along(seeds)) {
                set.seed(seeds[i] + 1000)
                seconds[i] <- system.time(
                    r <- rank(data[[i]]$x, data[[i]]$y))[["elapsed"]]
                found[i] <- hits(r, data[[i]]$kinds)
            }
            sprintf("%s (%.2f s)", meanSd(found), mean(seconds))
        }, "")
    })
    out <- do.call(rbind, rows)
    rownames(out) <- names(designs)
    out
}

cat(sprintf("Informative variables in the top k (k = their number), mean ± sd over %d seeds, n = 100, %d threads:\n\n",
            length(seeds), threads))
print(noquote(t(recallTable(rankers, designs))))

cat("\nFour classes, V = 2,000: the screen's share of the loss (Gini score)\n\n")
variants <- list(`defaults` = list(), `screen_listings = 10` = list(screen_listings = 10),
                 `zoom_size = 1,000` = list(zoom_size = 1000),
                 `both` = list(screen_listings = 10, zoom_size = 1000),
                 `no screen` = list(screen_listings = 0))
four <- lapply(seeds, function(s) fourClasses(100, 2000, s))
for (v in names(variants)) {
    found <- inZoom <- double(length(seeds))
    for (i in seq_along(seeds)) {
        set.seed(seeds[i] + 1000)
        fit <- do.call(learn_weights, c(list(four[[i]]$x, four[[i]]$y, threads = threads,
                                             verbose = FALSE), variants[[v]]))
        found[i] <- hits(fit$ranking, four[[i]]$kinds)
        zoomed <- rownames(fit$statistics)[fit$statistics$stage == "weighting"]
        inZoom[i] <- sum(four[[i]]$kinds$shift %in% zoomed)
    }
    cat(sprintf("  %-22s top 20: %s, in the weighting run: %s\n", v, meanSd(found),
                meanSd(inZoom)))
}

if (!requireNamespace("plsgenomics", quietly = TRUE)) {
    cat("\nskipping the SRBCT part (package plsgenomics not installed)\n")
    return(invisible())
}
data("SRBCT", package = "plsgenomics", envir = environment())
x <- SRBCT$X
colnames(x) <- sprintf("gene%d", seq_len(ncol(x)))
y <- factor(SRBCT$Y)
folds <- function(seed) {
    set.seed(seed)
    fold <- integer(length(y))
    for (level in levels(y)) {
        at <- which(y == level)
        fold[at] <- sample(rep_len(1:5, length(at)))
    }
    fold
}
errors <- matrix(NA_real_, 5 * repeats, length(rankers),
                 dimnames = list(NULL, names(rankers)))
row <- 0L
for (r in seq_len(repeats)) {
    fold <- folds(r)
    for (k in 1:5) {
        row <- row + 1L
        train <- fold != k
        for (m in names(rankers)) {
            set.seed(100 * r + k)
            top <- head(rankers[[m]](x[train, ], y[train]), 10)
            set.seed(1)
            forest <- randomForest(x[train, top, drop = FALSE], y[train])
            errors[row, m] <- mean(predict(forest, x[!train, top, drop = FALSE]) != y[!train])
        }
    }
}
cat(sprintf("\nSRBCT (83 samples, 2,308 genes, 4 classes): top-10 error of randomForest, stratified 5-fold CV x %d\n\n",
            repeats))
for (m in names(rankers)) {
    d <- errors[, m] - errors[, "ranger"]
    cat(sprintf("  %-18s %.3f   minus ranger %+.3f ± %.3f (se)\n", m, mean(errors[, m]),
                mean(d), stats::sd(d) / sqrt(length(d))))
}
})
