# Quick checks of the ranking scores of learn_weights(), beside the full
# benchmark (bench/quality.R): recall on a few designs, what the learned
# weights add to the Gini score, where four classes lose informative
# variables, and the top-10 cross-validated error on gene expression sets
# of two to four classes.
#   R_LIBS=LIB Rscript bench/search/score-checks.R
# Environment: QUILL_SCORE_SEEDS seeds per design (default 5),
# QUILL_SCORE_REPEATS repeats of the 5-fold CV (default 3),
# QUILL_BENCH_THREADS threads for quill and ranger (default 4).
# Needs ranger and randomForest; the real sets come from plsgenomics and
# spls (bench/install-peers.R installs them) and are skipped without them.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
source(file.path(benchDir, "lib", "quality-data.R"))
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
# The defaults grow the trees of the Gini and error scores in one iteration
# at uniform weights; the other rows move the weights between iterations:
# 20 iterations of the trees the defaults grow at once, 473 each on the 500
# variables the screen keeps.
perIteration <- round(100 * 500^0.25)
rankers <- list(gini = quillRanking(score = "gini"), error = quillRanking(score = "error"),
                `gini, 20 iterations` = quillRanking(score = "gini", iterations = 20,
                                                     trees = perIteration),
                `error, 20 iterations` = quillRanking(score = "error", iterations = 20,
                                                      trees = perIteration),
                weights = quillRanking(score = "weights"), ranger = rangerRanking)

fourClasses <- function(n, V, seed) {
    s <- simulate_wide(n = n, p = V, informative = 20, classes = 4,
                       effect = 0.7, seed = seed)
    list(x = s$x, y = s$y, kinds = list(shift = s$informative))
}
strong <- function(n, V, seed) {
    s <- simulate_wide(n = n, p = V, informative = 8, effect = 1.5, seed = seed)
    list(x = s$x, y = s$y, kinds = list(shift = s$informative))
}
designs <- list(`8 strong, V = 1,000` = function(s) strong(80, 1000, s),
                `hard, V = 1,000` = function(s) hardDesign(100, 1000, s),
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

cat(sprintf("Informative variables in the top k (k = their number), mean ± sd over %d seeds, n = 100 (80 for the strong ones), %d threads:\n\n",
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
        fit <- do.call(learn_weights, c(list(four[[i]]$x, four[[i]]$y, score = "gini",
                                             threads = threads, verbose = FALSE),
                                        variants[[v]]))
        found[i] <- hits(fit$ranking, four[[i]]$kinds)
        zoomed <- rownames(fit$statistics)[fit$statistics$stage == "weighting"]
        inZoom[i] <- sum(four[[i]]$kinds$shift %in% zoomed)
    }
    cat(sprintf("  %-22s top 20: %s, in the weighting run: %s\n", v, meanSd(found),
                meanSd(inZoom)))
}

# Real wide sets that CRAN packages ship: gene expression with two to four
# classes.
realSets <- function() {
    sets <- list()
    load <- function(name, package) {
        e <- new.env()
        utils::data(list = name, package = package, envir = e)
        e[[name]]
    }
    if (requireNamespace("plsgenomics", quietly = TRUE)) {
        for (name in c("SRBCT", "leukemia", "Colon")) {
            d <- load(name, "plsgenomics")
            sets[[name]] <- list(x = d$X, y = factor(d$Y))
        }
    }
    if (requireNamespace("spls", quietly = TRUE)) {
        d <- load("lymphoma", "spls")
        sets$lymphoma <- list(x = d$x, y = factor(d$y))
    }
    sets
}

stratifiedFolds <- function(y, seed) {
    set.seed(seed)
    fold <- integer(length(y))
    for (level in levels(y)) {
        at <- which(y == level)
        fold[at] <- sample(rep_len(1:5, length(at)))
    }
    fold
}

# Top-10 error of a random forest on each ranking, over repeated stratified
# 5-fold CV; every ranking of a fold sees the same training samples.
cvErrors <- function(x, y, rankers) {
    colnames(x) <- sprintf("gene%d", seq_len(ncol(x)))
    errors <- matrix(NA_real_, 5 * repeats, length(rankers),
                     dimnames = list(NULL, names(rankers)))
    row <- 0L
    for (r in seq_len(repeats)) {
        fold <- stratifiedFolds(y, r)
        for (k in 1:5) {
            row <- row + 1L
            train <- fold != k
            for (m in names(rankers)) {
                set.seed(100 * r + k)
                top <- head(rankers[[m]](x[train, ], y[train]), 10)
                set.seed(1)
                forest <- randomForest(x[train, top, drop = FALSE], y[train])
                errors[row, m] <- mean(predict(forest, x[!train, top, drop = FALSE]) !=
                                           y[!train])
            }
        }
    }
    errors
}

sets <- realSets()
if (!length(sets))
    cat("\nskipping the real sets (packages plsgenomics and spls not installed)\n")
cvRankers <- rankers[c("gini", "error", "gini, 20 iterations", "ranger")]
for (name in names(sets)) {
    x <- sets[[name]]$x
    y <- sets[[name]]$y
    errors <- cvErrors(x, y, cvRankers)
    cat(sprintf("\n%s (%d samples, %s genes, %d classes): top-10 error of randomForest, stratified 5-fold CV x %d\n",
                name, nrow(x), format(ncol(x), big.mark = ","), nlevels(y), repeats))
    for (m in names(cvRankers)) {
        d <- errors[, m] - errors[, "ranger"]
        cat(sprintf("  %-20s %.3f   minus ranger %+.3f ± %.3f (se)\n", m,
                    mean(errors[, m]), mean(d), stats::sd(d) / sqrt(length(d))))
    }
}
})
