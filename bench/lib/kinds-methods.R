# The rankings of the data-kinds benchmark. A method turns (x, y, threads)
# into the variable names of x, best first, and raises an error when it
# refuses the data (the runner records that as "refused"). `appliesTo`
# says on which data a method runs at all; `needs` the package it takes.

# quill at its defaults on the data as the design made them: a data frame
# keeps its factors and a matrix its missing cells. Every quill row of the
# benchmark goes through this one call, so that it measures quill's
# handling of factors and missing cells as soon as quill has one.
quillRanking <- function(x, y, threads)
    quill::learn_weights(x, y, threads = threads, verbose = FALSE)$ranking

# The formula method on the same columns, where the default method refuses
# factors: it ranks a factor's dummies (treatment contrasts; polynomial
# ones for an ordered factor), and a factor ranks where its best dummy
# does.
quillFormulaRanking <- function(x, y, threads) {
    frame <- data.frame(class. = y, x, check.names = FALSE)
    fit <- quill::learn_weights(class. ~ ., data = frame, threads = threads,
                                verbose = FALSE)
    variableOrder(fit$ranking, colnames(x))
}

# The variables of `ranking`, a list of variables and dummies, in the order
# of their first appearance; a dummy belongs to the variable its name
# starts with (the designs name factors so that this is unique). Variables
# that never appear come last.
variableOrder <- function(ranking, variables) {
    owner <- variables[match(ranking, variables)]
    for (i in which(is.na(owner))) {
        starts <- variables[startsWith(ranking[[i]], variables)]
        if (length(starts)) owner[[i]] <- starts[which.max(nchar(starts))]
    }
    found <- unique(owner[!is.na(owner)])
    c(found, setdiff(variables, found))
}

# ranger with 500 trees and impurity importance. Unordered factors are
# split with their levels ordered by class share (two classes) or by the
# first principal component of the class shares (more), once per tree:
# respect.unordered.factors = "order", the setting ranger's help
# recommends and the rule quill's R functions are to take. ranger grows
# its trees on missing cells itself (na.action = "na.learn", its default
# since 0.17; bench/install-peers.R asks for 0.18, whose impurity
# importance on missing cells is right).
rangerRanking <- function(x, y, threads) {
    fit <- ranger::ranger(x = x, y = y, num.trees = 500, importance = "impurity",
                          respect.unordered.factors = "order",
                          num.threads = threads, verbose = FALSE)
    scoreOrder(fit$variable.importance, colnames(x))
}

# randomForest at its defaults (500 trees), MeanDecreaseGini, one thread.
# It refuses missing cells and factors of more than 53 levels.
randomForestRanking <- function(x, y, threads)
    scoreOrder(randomForest::randomForest(x, y)$importance[, "MeanDecreaseGini"],
               colnames(x))

# What a user of either does with missing cells: randomForest's
# na.roughfix() (column medians, most frequent levels), then the method.
# The imputation's time counts as the method's.
roughfix <- function(rank) {
    force(rank)
    function(x, y, threads) rank(randomForest::na.roughfix(x), y, threads)
}

scoreOrder <- function(score, variables)
    variables[order(score[variables], decreasing = TRUE)]

# The univariate reference: one test per variable on the samples where it
# is present, ranked by p-value (log scale, so that strong signals do not
# tie at zero). Numeric columns and the level codes of ordered factors:
# Welch's t on two classes, the one-way F statistic on more. Unordered
# factors: the chi-square statistic of the level-by-class table.
univariateRanking <- function(x, y, threads) {
    logP <- univariateLogP(x, y)
    names(logP)[order(logP)]
}

univariateLogP <- function(x, y) {
    if (!is.data.frame(x)) return(numericLogP(x, y))
    unordered <- vapply(x, function(v) is.factor(v) && !is.ordered(v), NA)
    numeric <- as.matrix(as.data.frame(lapply(x[!unordered], as.numeric),
                                       optional = TRUE))
    logP <- c(numericLogP(numeric, y),
              vapply(x[unordered], chiSquareLogP, 0, y = y))
    logP[names(x)]
}

# Per column, from the class totals of the present values.
numericLogP <- function(m, y) {
    present <- !is.na(m)
    m[!present] <- 0
    total <- function(v, k) colSums(v[y == k, , drop = FALSE])
    counts <- sapply(levels(y), function(k) total(present, k))
    sums <- sapply(levels(y), function(k) total(m, k))
    squares <- sapply(levels(y), function(k) total(m * m, k))
    means <- sums / counts
    within <- squares - counts * means^2
    logP <- if (nlevels(y) == 2L) welchLogP(counts, means, within)
            else anovaLogP(counts, sums, means, within)
    # a constant column, or one a class lacks: no evidence
    logP[is.na(logP) | logP == Inf] <- 0
    stats::setNames(as.vector(logP), colnames(m))
}

# counts, means, within: one row per column, one column per class.
welchLogP <- function(counts, means, within) {
    share <- within / (counts - 1) / counts
    se2 <- rowSums(share)
    t <- (means[, 2L] - means[, 1L]) / sqrt(se2)
    df <- se2^2 / rowSums(share^2 / (counts - 1))
    log(2) + stats::pt(-abs(t), df, log.p = TRUE)
}

anovaLogP <- function(counts, sums, means, within) {
    N <- rowSums(counts)
    K <- ncol(counts)
    grand <- rowSums(sums) / N
    between <- rowSums(counts * (means - grand)^2)
    F <- (between / (K - 1)) / (rowSums(within) / (N - K))
    stats::pf(F, K - 1, N - K, lower.tail = FALSE, log.p = TRUE)
}

chiSquareLogP <- function(f, y) {
    table <- table(f, y)
    table <- table[rowSums(table) > 0, colSums(table) > 0, drop = FALSE]
    if (nrow(table) < 2L || ncol(table) < 2L) return(0)
    expected <- outer(rowSums(table), colSums(table)) / sum(table)
    statistic <- sum((table - expected)^2 / expected)
    stats::pchisq(statistic, (nrow(table) - 1) * (ncol(table) - 1),
                  lower.tail = FALSE, log.p = TRUE)
}

hasFactors <- function(x) is.data.frame(x) && any(vapply(x, is.factor, NA))
hasMissing <- function(x) anyNA(x)
always <- function(x) TRUE

# Every method by name, in the report's order: ranger first (the one the
# others are compared with), then quill's, randomForest's, the univariate
# reference.
kindsMethods <- function() list(
    ranger = list(needs = "ranger", appliesTo = always, rank = rangerRanking),
    quill = list(needs = "quill", appliesTo = always, rank = quillRanking),
    quill_formula = list(needs = "quill", appliesTo = hasFactors,
                         rank = quillFormulaRanking),
    quill_roughfix = list(needs = c("quill", "randomForest"),
                          appliesTo = hasMissing,
                          rank = roughfix(quillRanking)),
    randomForest = list(needs = "randomForest", appliesTo = always,
                        rank = randomForestRanking),
    randomForest_roughfix = list(needs = "randomForest", appliesTo = hasMissing,
                                 rank = roughfix(randomForestRanking)),
    univariate = list(needs = character(), appliesTo = always,
                      rank = univariateRanking))
