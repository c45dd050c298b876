# Designs of the data users bring: several classes, unequal classes, factor
# columns among numeric ones, missing cells, few samples. Every maker takes
# (n, V, seed) and returns
#   x      the samples in rows: a numeric matrix (with NA where cells are
#          missing), or a data frame where factors are among the columns;
#   y      the classes, a factor;
#   kinds  the informative variables by kind (their names), so that recall
#          can be scored on the top k, k the number of informative ones.
# Noise is standard normal; informative variables sit at random columns, so
# that no method gains from the column order. A shift is a change of the
# mean in standard deviations.

noiseMatrix <- function(n, V)
    matrix(stats::rnorm(n * V), n, V,
           dimnames = list(NULL, sprintf("V%d", seq_len(V))))

# Classes of the given shares, as exact counts (the largest class takes the
# rounding), in random order.
classLabels <- function(n, shares) {
    counts <- round(n * shares / sum(shares))
    biggest <- which.max(counts)
    counts[biggest] <- counts[biggest] + n - sum(counts)
    names <- sprintf("class%d", seq_along(shares))
    factor(sample(rep(names, counts)), levels = names)
}

# Several classes, each with its own `perClass` variables on which it is
# shifted against all the others (one class against the rest).
oneAgainstRest <- function(n, V, seed, classes, perClass = 4L, shift = 0.95) {
    set.seed(seed)
    y <- classLabels(n, rep(1, classes))
    x <- noiseMatrix(n, V)
    own <- matrix(sample.int(V, classes * perClass), perClass)
    for (k in seq_len(classes)) {
        members <- as.integer(y) == k
        for (j in own[, k]) x[members, j] <- x[members, j] + shift
    }
    list(x = x, y = y, kinds = list(own = colnames(x)[as.vector(own)]))
}

# Six classes whose signal is shared by groups of them: `halves` variables
# shift classes 1 to 3 against 4 to 6, and `perPair` variables shift each
# pair (1, 2), (3, 4), (5, 6) against the other four classes. No variable
# tells the two classes of a pair apart.
sharedByGroups <- function(n, V, seed, halves = 8L, perPair = 4L, shift = 0.95) {
    set.seed(seed)
    y <- classLabels(n, rep(1, 6L))
    k <- as.integer(y)
    x <- noiseMatrix(n, V)
    picked <- sample.int(V, halves + 3L * perPair)
    halfVars <- picked[seq_len(halves)]
    pairVars <- matrix(picked[halves + seq_len(3L * perPair)], perPair)
    for (j in halfVars) x[k <= 3L, j] <- x[k <= 3L, j] + shift
    for (p in 1:3) {
        members <- (k + 1L) %/% 2L == p
        for (j in pairVars[, p]) x[members, j] <- x[members, j] + shift
    }
    list(x = x, y = y, kinds = list(halves = colnames(x)[halfVars],
                                    pairs = colnames(x)[as.vector(pairVars)]))
}

# Two classes of unequal size, `informative` variables shifted in the small
# one (the second class).
unequalClasses <- function(n, V, seed, small, shift, informative = 20L) {
    set.seed(seed)
    y <- classLabels(n, c(1 - small, small))
    x <- noiseMatrix(n, V)
    picked <- sample.int(V, informative)
    second <- as.integer(y) == 2L
    for (j in picked) x[second, j] <- x[second, j] + shift
    list(x = x, y = y, kinds = list(shifted = colnames(x)[picked]))
}

# An unordered factor whose levels the two classes draw with different
# probabilities: levels 2 and 4 are more frequent in the first class by
# `lean`, levels 1 and 3 in the second, level 5 alike. The codes do not
# follow the classes' shares, so a split on the codes in their order finds
# less than a split on the levels ordered by class share.
unorderedSignal <- function(second, lean) {
    first <- c(0.2 - lean, 0.2 + lean, 0.2 - lean, 0.2 + lean, 0.2)
    other <- c(0.2 + lean, 0.2 - lean, 0.2 + lean, 0.2 - lean, 0.2)
    codes <- integer(length(second))
    codes[!second] <- sample.int(5L, sum(!second), replace = TRUE, prob = first)
    codes[second] <- sample.int(5L, sum(second), replace = TRUE, prob = other)
    factor(sprintf("L%d", codes), levels = sprintf("L%d", 1:5))
}

# An ordered factor of five levels cut from a normal variable that is
# shifted in the second class, at the quintiles of the standard normal.
orderedSignal <- function(second, shift) {
    z <- stats::rnorm(length(second)) + shift * second
    cut(z, c(-Inf, stats::qnorm(c(0.2, 0.4, 0.6, 0.8)), Inf),
        labels = sprintf("L%d", 1:5), ordered_result = TRUE)
}

# A factor of `levels` equally likely levels, unrelated to the classes.
noiseFactor <- function(n, levels)
    factor(sprintf("L%d", sample.int(levels, n, replace = TRUE)),
           levels = sprintf("L%d", seq_len(levels)))

# V numeric columns of which `shifts` are shifted by `shift` in the second of
# two balanced classes, plus three informative factors (unordered, or
# ordered) and one noise factor per entry of `noiseLevels` (its level
# count), all at random places among the columns of a data frame. Factor
# names start with f and end in two digits, so that no name is the start of
# another and the dummies of a formula map back to their factor.
factorDesign <- function(n, V, seed, ordered = FALSE,
                         noiseLevels = rep(5L, 7L), shifts = 5L,
                         shift = 0.8, lean = 0.08, orderedShift = 0.6) {
    set.seed(seed)
    y <- classLabels(n, c(1, 1))
    second <- as.integer(y) == 2L
    x <- noiseMatrix(n, V)
    picked <- sample.int(V, shifts)
    for (j in picked) x[second, j] <- x[second, j] + shift
    informative <- lapply(1:3, function(i)
        if (ordered) orderedSignal(second, orderedShift)
        else unorderedSignal(second, lean))
    names(informative) <- sprintf("%s%02d", if (ordered) "fo" else "fu", 1:3)
    noise <- lapply(noiseLevels, function(l) noiseFactor(n, l))
    names(noise) <- sprintf("fn%02d", seq_along(noiseLevels))
    columns <- c(as.list(as.data.frame(x)), informative, noise)
    rm(x)
    columns <- columns[sample.int(length(columns))]
    frame <- as.data.frame(columns, stringsAsFactors = FALSE,
                           optional = TRUE)
    list(x = frame, y = y,
         kinds = list(numeric = sprintf("V%d", picked),
                      factor = names(informative)))
}

# `informative` variables shifted by `shift` in the second of two balanced
# classes; on `columns` columns (the informative ones and others drawn at
# random) a cell is missing with probability `rate`, or, with `byClass`,
# with probability `byClass[k]` in class k on the informative columns (the
# other columns keep `rate` in both classes, so that there the missing
# cells say nothing of the class).
missingCells <- function(n, V, seed, rate = 0.1, byClass = NULL,
                         columns = 120L, informative = 20L, shift = 0.5) {
    stopifnot(V >= columns, columns >= informative)
    set.seed(seed)
    y <- classLabels(n, c(1, 1))
    k <- as.integer(y)
    x <- noiseMatrix(n, V)
    picked <- sample.int(V, columns)
    shifted <- picked[seq_len(informative)]
    for (j in shifted) x[k == 2L, j] <- x[k == 2L, j] + shift
    for (j in picked) {
        p <- if (!is.null(byClass) && j %in% shifted) byClass[k] else rate
        x[stats::runif(n) < p, j] <- NA
    }
    list(x = x, y = y, kinds = list(shifted = colnames(x)[shifted]))
}

# Two balanced classes and few samples: `informative` shifts of `shift`.
fewSamples <- function(n, V, seed, informative = 20L, shift = 1)
    unequalClasses(n, V, seed, small = 0.5, shift = shift,
                   informative = informative)

# The designs by name: a maker of (n, V, seed), the sample size, the widths
# it runs at, and what it is. Four of them reproduce cases measured before
# the benchmark had them (5 classes, 90 / 10, the factors at V = 200, the
# missing cells): their signal was sized to give ranger and quill what
# those cases gave them (bench/README.md has both).
kindDesign <- function(make, about, n = 200L, V = c(1000L, 10000L))
    list(make = make, about = about, n = n, V = V)

kindDesigns <- list(
    classes3 = kindDesign(function(n, V, seed) oneAgainstRest(n, V, seed, 3L),
        paste("3 balanced classes, each shifted by 0.95 sd against the others",
              "on its own 4 variables (12)")),
    classes5 = kindDesign(function(n, V, seed) oneAgainstRest(n, V, seed, 5L),
        "the same with 5 classes (20)"),
    classes8 = kindDesign(function(n, V, seed) oneAgainstRest(n, V, seed, 8L),
        "the same with 8 classes of 25 samples (32)"),
    groups6 = kindDesign(sharedByGroups,
        paste("6 balanced classes; by 0.95 sd, 8 variables shift classes 1-3",
              "against 4-6 (halves), 4 per pair shift classes (1, 2), (3, 4)",
              "or (5, 6) against the rest (pairs) (20)")),
    # The shifts keep the expected two-sample t near 3.4 (shift times
    # sqrt(n1 n2 / n)), so that the three differ in balance, not signal.
    unequal80 = kindDesign(function(n, V, seed) unequalClasses(n, V, seed, 0.2, 0.6),
        paste("two classes of 160 and 40, 20 variables shifted by 0.6 sd in the",
              "small one (the shifts of the three keep the expected t near 3.4)")),
    unequal90 = kindDesign(function(n, V, seed) unequalClasses(n, V, seed, 0.1, 0.8),
        "180 and 20, shifts of 0.8 sd"),
    unequal95 = kindDesign(function(n, V, seed) unequalClasses(n, V, seed, 0.05, 1.1),
        "190 and 10, shifts of 1.1 sd"),
    factors = kindDesign(function(n, V, seed) factorDesign(n, V, seed),
        paste("V numeric columns, 5 of them shifted by 0.8 sd (numeric), 3",
              "unordered five-level factors whose level shares differ by 0.08",
              "between the classes (factor), 7 five-level noise factors; two",
              "balanced classes (8)"),
        V = c(200L, 1000L, 10000L)),
    ordered = kindDesign(function(n, V, seed) factorDesign(n, V, seed, ordered = TRUE),
        paste("the same with 3 ordered five-level factors cut from a variable",
              "shifted by 0.6 sd (factor)"),
        V = c(200L, 1000L, 10000L)),
    many_levels = kindDesign(function(n, V, seed)
        factorDesign(n, V, seed, noiseLevels = c(5L, 5L, 5L, 5L, 25L, 50L, 100L)),
        "`factors` with noise factors of 5, 5, 5, 5, 25, 50 and 100 levels",
        V = c(200L, 1000L, 10000L)),
    missing = kindDesign(function(n, V, seed) missingCells(n, V, seed),
        paste("20 variables shifted by 0.5 sd in the second of two balanced",
              "classes; on them and 100 other columns a cell is missing with",
              "probability 0.1")),
    missing_by_class = kindDesign(function(n, V, seed)
        missingCells(n, V, seed, byClass = c(0.05, 0.15)),
        paste("the same, but on the 20 shifted columns a cell is missing with",
              "probability 0.05 in the first class and 0.15 in the second")),
    n30 = kindDesign(function(n, V, seed) fewSamples(n, V, seed), n = 30L,
        "30 samples in two balanced classes, 20 variables shifted by 1 sd"),
    n60 = kindDesign(function(n, V, seed) fewSamples(n, V, seed), n = 60L,
        "the same with 60 samples"))
