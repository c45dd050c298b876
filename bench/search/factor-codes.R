# How a factor column becomes one number per sample: the rule learn_weights()
# uses against the ones it could use, beside ranger, randomForest and a
# univariate test, on data with informative and noise factors among numeric
# columns. The question is whether a factor's numbers may be learned from the
# class labels without lifting factors that carry no signal: levels of a few
# samples each follow the labels by chance.
#
#   quill           learn_weights() at its defaults on the data frame
#                   (R/input_factors.R): a factor of at most 1 + log2(n - 1)
#                   levels with training samples by the rank of its level in
#                   the order of the levels' class shares over all training
#                   samples (ranks of the share of the second class; more
#                   classes: of the first principal component of the class
#                   shares weighted by the level counts); a factor of more
#                   levels by its level's class shares over the samples
#                   before each one in a random order
#   quill_shares    the shares before each sample for every unordered factor
#   quill_fitorder  the rank of the level for every unordered factor, then
#                   the same call on the matrix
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
#   kinds_factors, kinds_many_levels: the designs `factors` and
#   `many_levels` of bench/lib/kinds-designs.R at V = 200 (three unordered
#   five-level factors whose level shares differ by 0.08 between the
#   classes, 5 numeric shifts; noise factors of 5 levels, or of 5 to 100).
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
# QUILL_FACTOR_DESIGNS (all), QUILL_FACTOR_METHODS (all), QUILL_FACTOR_OUT (bench/results/factor-codes.csv);
# the report is bench/results/factor-codes.md, written by hand from the table.

suppressPackageStartupMessages(library(quill))
seeds <- seq_len(as.integer(Sys.getenv("QUILL_FACTOR_SEEDS", "10")))
threads <- as.integer(Sys.getenv("QUILL_FACTOR_THREADS", "4"))
out <- Sys.getenv("QUILL_FACTOR_OUT", "bench/results/factor-codes.csv")

designs <- list(
    kinds_factors = list(n = 200, classes = 2, noise = 5, kinds = "factors"),
    kinds_many_levels = list(n = 200, classes = 2, noise = c(5, 25, 50, 100),
                             kinds = "many_levels"),
    few_levels = list(n = 200, classes = 2, noise = c(3, 6, 12)),
    many_levels = list(n = 200, classes = 2, noise = c(10, 20, 50)),
    three_classes = list(n = 200, classes = 3, noise = c(4, 10, 20, 50)),
    five_classes = list(n = 200, classes = 5, noise = c(4, 10, 20, 50)),
    small_n = list(n = 60, classes = 2, noise = c(3, 10, 20)),
    ordered = list(n = 200, classes = 2, noise = c(5, 20), ordered = TRUE))
chosen <- Sys.getenv("QUILL_FACTOR_DESIGNS", "")
if (nzchar(chosen)) designs <- designs[strsplit(chosen, ",")[[1L]]]

benchDir <- local({
    file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
    if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
})
kinds <- new.env()
sys.source(file.path(benchDir, "lib", "kinds-designs.R"), envir = kinds)

# A design of bench/lib/kinds-designs.R, its noise factors (named fn01,
# ...) renamed z<levels>_<i> as this script's are.
kindsDesign <- function(design, seed) {
    g <- kinds$kindDesigns[[design$kinds]]$make(design$n, 200L, seed)
    noise <- grep("^fn", names(g$x))
    L <- vapply(g$x[noise], nlevels, 0L)
    names(g$x)[noise] <- sprintf("z%d_%d", L, stats::ave(L, L, FUN = seq_along))
    list(x = g$x, y = g$y, informative = unlist(g$kinds, use.names = FALSE))
}

factorDesign <- function(design, seed, numeric = 200, informative = 5,
                         shift = 0.8) {
    if (!is.null(design$kinds)) return(kindsDesign(design, seed))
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

# The package's shares before each sample, for one factor.
sharesBefore <- function(f, y, visit)
    quill:::unorderedCodes(quill:::levelNumbers(f), y, visit, TRUE)$values

codedMatrix <- function(df, y, rule) {
    visit <- sample.int(nrow(df))
    for (j in which(vapply(df, is.factor, NA)))
        if (!is.ordered(df[[j]]))
            df[[j]] <- switch(rule, order = fitOrder(df[[j]], y),
                              levels = as.double(as.integer(df[[j]])),
                              shares = sharesBefore(df[[j]], y, visit))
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
    quill_shares = function(g) learn_weights(codedMatrix(g$x, g$y, "shares"), g$y,
                                             threads = threads, verbose = FALSE)$ranking,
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

chosenMethods <- Sys.getenv("QUILL_FACTOR_METHODS", "")
if (nzchar(chosenMethods)) methods <- methods[strsplit(chosenMethods, ",")[[1L]]]

scoreRanking <- function(ranking, g, design, k = 8L) {
    V <- length(ranking)
    place <- (match(names(g$x), ranking) - 1) / (V - 1)
    names(place) <- names(g$x)
    noise <- grep("^z", names(g$x), value = TRUE)
    row <- data.frame(recall = sum(head(ranking, k) %in% g$informative),
                      noise_in_top = sum(head(ranking, k) %in% noise))
    for (L in design$noise)
        row[[sprintf("noise_%03d", L)]] <- mean(place[grep(sprintf("^z%d_", L), names(place))])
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
