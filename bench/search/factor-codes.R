# How a factor column becomes one number per sample: the rule learn_weights()
# uses against the ones it could use, beside ranger, randomForest and a
# univariate test, on data with informative and noise factors among numeric
# columns. The question is whether a factor's numbers may be learned from the
# class labels without lifting factors that carry no signal: levels of a few
# samples each follow the labels by chance.
#
#   quill           learn_weights() at its defaults on the data frame: every
#                   training sample's number is its level's class shares over
#                   the samples before it in a random order (R/input_factors.R)
#   quill_fitorder  the factor coded once per fit by the level order of all
#                   training samples (ranks of the share of the second class;
#                   more classes: of the first principal component of the
#                   class shares weighted by the level counts), then the same
#                   call on the matrix
#   quill_levels    the levels' own order (as.integer()), no labels
#   ranger_ignore   ranger's default: the levels' own order
#   ranger_order    ranger's respect.unordered.factors = "order": levels
#                   ordered once by the labels (its documented rule)
#   randomForest    splits over subsets of levels (factors of up to 53
#                   levels; not run on designs with more)
#   univariate      Welch's t (two classes) or the F test of one-way analysis
#                   of variance for a number, the chi-squared test of the
#                   level-by-class table for a factor; ranked by p-value
#
# A per-tree order (levels ordered by each tree's in-bag samples) would need
# the trees themselves to recode a column; it is not measured here.
#
# Designs (n samples, classes balanced; a signal shifts one class, class j
# for the j-th informative variable taken modulo the class count):
#   numeric 200 noise columns and 5 informative ones (shift 0.8 sd);
#   3 informative five-level factors (a latent normal, shifted 0.8 sd in
#   the signal class, cut at its quintiles, levels labelled at random);
#   noise factors of the design's level counts, 3 of each, levels drawn
#   uniformly. "ordered" designs give the informative factors in their order.
#
# Figures: recall (informative variables in the top k, k = 8), the mean
# relative rank of the noise factors of each level count (0 = first, 1 =
# last; the numeric noise columns average 0.5) and how many noise factors
# reach the top k. Mean over seeds.
#
#   bash .ci/install.sh /tmp/lib-q
#   R_LIBS=/tmp/lib-q:$HOME/.cache/quill-bench-peers Rscript bench/search/factor-codes.R
#
# QUILL_FACTOR_SEEDS (default 10), QUILL_FACTOR_THREADS (4),
# QUILL_FACTOR_DESIGNS (all), QUILL_FACTOR_OUT (bench/results/factor-codes.csv);
# the report is bench/results/factor-codes.md, written by hand from the table.

suppressPackageStartupMessages(library(quill))
seeds <- seq_len(as.integer(Sys.getenv("QUILL_FACTOR_SEEDS", "10")))
threads <- as.integer(Sys.getenv("QUILL_FACTOR_THREADS", "4"))
out <- Sys.getenv("QUILL_FACTOR_OUT", "bench/results/factor-codes.csv")

designs <- list(
    few_levels = list(n = 200, classes = 2, noise = c(3, 6, 12)),
    many_levels = list(n = 200, classes = 2, noise = c(10, 20, 50)),
    three_classes = list(n = 200, classes = 3, noise = c(4, 10, 20, 50)),
    five_classes = list(n = 200, classes = 5, noise = c(4, 10, 20, 50)),
    small_n = list(n = 60, classes = 2, noise = c(3, 10, 20)),
    ordered = list(n = 200, classes = 2, noise = c(5, 20), ordered = TRUE))
chosen <- Sys.getenv("QUILL_FACTOR_DESIGNS", "")
if (nzchar(chosen)) designs <- designs[strsplit(chosen, ",")[[1L]]]

factorDesign <- function(design, seed, numeric = 200, informative = 5,
                         shift = 0.8) {
    set.seed(seed)
    n <- design$n
    K <- design$classes
    y <- factor(sample(rep_len(paste0("c", seq_len(K)), n)))
    signal <- function(j) shift * (as.integer(y) == (j - 1L) %% K + 1L)
    x <- matrix(rnorm(n * (numeric + informative)), n,
                dimnames = list(NULL, paste0("n", seq_len(numeric + informative))))
    for (j in seq_len(informative)) x[, j] <- x[, j] + signal(j)
    df <- as.data.frame(x)
    for (j in 1:3) {
        z <- rnorm(n) + signal(informative + j)
        level <- cut(z, stats::quantile(z, 0:5 / 5), include.lowest = TRUE,
                     labels = FALSE)
        df[[paste0("f", j)]] <- if (isTRUE(design$ordered))
            factor(paste0("q", level), levels = paste0("q", 1:5), ordered = TRUE)
        else factor(sample(letters[1:5])[level], levels = letters[1:5])
    }
    for (L in design$noise) for (r in 1:3) {
        labels <- sprintf("l%03d", seq_len(L))
        df[[sprintf("z%d_%d", L, r)]] <- factor(sample(labels, n, TRUE),
                                                levels = labels)
    }
    list(x = df, y = y,
         informative = c(paste0("n", seq_len(informative)), paste0("f", 1:3)))
}

# The level order of all training samples, as ranks: one order per fit.
fitOrder <- function(f, y) {
    K <- nlevels(y)
    counts <- table(f, y)
    m <- rowSums(counts)
    seen <- m > 0
    shares <- counts[seen, , drop = FALSE] / m[seen]
    key <- if (K == 2L) shares[, 2L] else {
        centred <- sweep(shares, 2L, colSums(counts) / sum(m))
        e <- eigen(crossprod(sqrt(m[seen]) * centred), symmetric = TRUE)$vectors[, 1L]
        drop(shares %*% e)
    }
    codes <- rep(NA_real_, nlevels(f))
    codes[which(seen)[order(key, which(seen))]] <- seq_len(sum(seen))
    codes[as.integer(f)]
}

codedMatrix <- function(df, y, rule) {
    for (j in which(vapply(df, is.factor, NA)))
        if (!is.ordered(df[[j]]))
            df[[j]] <- switch(rule, order = fitOrder(df[[j]], y),
                              levels = as.double(as.integer(df[[j]])))
    df[] <- lapply(df, as.double)
    as.matrix(df)
}

univariateRanking <- function(df, y) {
    p <- vapply(df, function(v) {
        if (is.factor(v))
            suppressWarnings(stats::chisq.test(table(v, y))$p.value)
        else if (nlevels(y) == 2L)
            stats::t.test(v ~ y)$p.value
        else stats::oneway.test(v ~ y)$p.value
    }, 0)
    names(df)[order(p)]
}

byImportance <- function(importance) names(sort(-importance))

methods <- list(
    quill = function(g) learn_weights(g$x, g$y, threads = threads,
                                      verbose = FALSE)$ranking,
    quill_fitorder = function(g) learn_weights(codedMatrix(g$x, g$y, "order"), g$y,
                                               threads = threads, verbose = FALSE)$ranking,
    quill_levels = function(g) learn_weights(codedMatrix(g$x, g$y, "levels"), g$y,
                                             threads = threads, verbose = FALSE)$ranking,
    ranger_ignore = function(g) byImportance(ranger::ranger(
        x = g$x, y = g$y, importance = "impurity", num.threads = threads,
        verbose = FALSE)$variable.importance),
    ranger_order = function(g) byImportance(ranger::ranger(
        x = g$x, y = g$y, importance = "impurity", num.threads = threads,
        respect.unordered.factors = "order", verbose = FALSE)$variable.importance),
    randomForest = function(g) {
        if (max(vapply(g$x, nlevels, 0L)) > 53L) return(NULL)
        byImportance(randomForest::randomForest(g$x, g$y)$importance[, 1L])
    },
    univariate = function(g) univariateRanking(g$x, g$y))

scoreRanking <- function(ranking, g, design, k = 8L) {
    V <- length(ranking)
    place <- (match(names(g$x), ranking) - 1) / (V - 1)
    names(place) <- names(g$x)
    noise <- grep("^z", names(g$x), value = TRUE)
    row <- data.frame(recall = sum(head(ranking, k) %in% g$informative),
                      noise_in_top = sum(head(ranking, k) %in% noise))
    for (L in design$noise)
        row[[paste0("noise_", L)]] <- mean(place[grep(sprintf("^z%d_", L), names(place))])
    row
}

rows <- list()
for (name in names(designs)) {
    design <- designs[[name]]
    for (seed in seeds) {
        g <- factorDesign(design, seed)
        for (method in names(methods)) {
            set.seed(seed + 1000L)
            time <- system.time(ranking <- methods[[method]](g))[["elapsed"]]
            if (is.null(ranking)) next
            rows[[length(rows) + 1L]] <- data.frame(
                design = name, seed = seed, method = method, seconds = time,
                scoreRanking(ranking, g, design))
        }
    }
    message(name, " done")
}
columns <- unique(unlist(lapply(rows, names)))
all <- do.call(rbind, lapply(rows, function(r) {
    r[setdiff(columns, names(r))] <- NA
    r[columns]
}))
utils::write.csv(all, out, row.names = FALSE)

# The table: mean (and standard error of the recall) over seeds.
for (name in names(designs)) {
    d <- all[all$design == name, ]
    cols <- c("recall", "noise_in_top", grep("^noise_[0-9]", names(d), value = TRUE))
    cols <- cols[vapply(cols, function(c) !all(is.na(d[[c]])), NA)]
    tab <- aggregate(d[cols], d["method"], mean)
    tab$recall_se <- aggregate(d["recall"], d["method"],
                               function(v) stats::sd(v) / sqrt(length(v)))$recall
    tab <- tab[match(intersect(names(methods), tab$method), tab$method), ]
    cat("\n##", name, "\n")
    print(format(tab, digits = 2), row.names = FALSE)
}
