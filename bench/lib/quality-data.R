# Data with a known answer for the ranking-quality benchmark and the search
# for learn_weights() defaults. Every maker returns samples in rows (the
# layout learn_weights(), ranger and randomForest take), the labels, and the
# informative variables by kind.

# simulate_wide() with its class means -effect and +effect, so an informative
# variable's two classes lie 2 * effect standard deviations apart.
easyDesign <- function(n, V, seed, informative = 20L, effect = 1) {
    s <- quill::simulate_wide(n = n, p = V, informative = informative,
                              effect = effect, seed = seed)
    list(x = s$x, y = s$y, kinds = list(shift = s$informative))
}

# A harder design: moderate and weak mean shifts, every variable in a block
# of correlated noise (so an informative variable has correlated noise
# neighbours), and pairs that decide the class only jointly (XOR: the class
# is the sign of a * b; each variable alone is independent of the class).
# Shifts are class-2 mean minus class-1 mean, in standard deviations.
hardDesign <- function(n, V, seed, moderate = 6L, weak = 10L, xorPairs = 2L,
                       moderateShift = 1, weakShift = 0.6, block = 10L,
                       blockCorrelation = 0.6) {
    stopifnot(V >= block, moderate + weak + 2L * xorPairs <= V)
    set.seed(seed)
    y <- factor(sample(rep_len(c("class1", "class2"), n)))
    second <- as.integer(y) == 2L
    blocks <- ceiling(V / block)
    shared <- matrix(stats::rnorm(n * blocks), n, blocks)
    x <- sqrt(1 - blockCorrelation) * matrix(stats::rnorm(n * V), n, V) +
        sqrt(blockCorrelation) * shared[, (seq_len(V) - 1L) %/% block + 1L]
    rm(shared)
    colnames(x) <- sprintf("V%d", seq_len(V))
    picked <- sample.int(V, moderate + weak + 2L * xorPairs)
    moderateVars <- picked[seq_len(moderate)]
    weakVars <- picked[moderate + seq_len(weak)]
    xorVars <- matrix(picked[moderate + weak + seq_len(2L * xorPairs)], 2L)
    for (j in moderateVars) x[second, j] <- x[second, j] + moderateShift
    for (j in weakVars) x[second, j] <- x[second, j] + weakShift
    # An XOR pair is drawn fresh (outside the blocks) so that neither of its
    # variables says anything about the class on its own.
    for (pair in seq_len(xorPairs)) {
        a <- stats::rnorm(n)
        b <- abs(stats::rnorm(n)) * sign(a) * ifelse(second, -1, 1)
        x[, xorVars[1L, pair]] <- a
        x[, xorVars[2L, pair]] <- b
    }
    list(x = x, y = y,
         kinds = list(moderate = colnames(x)[moderateVars],
                      weak = colnames(x)[weakVars],
                      xor = colnames(x)[as.vector(xorVars)]))
}

# B3's data of bench/run.R (makeWideSamples() of bench/lib/common.R): 20
# independent informative variables, the first 20 columns, whose class-2
# mean is shifted by 0.5 to 1.2 sd in even steps; every other variable is
# standard normal noise.
b3Design <- function(n, V, seed, informative = 20L) {
    d <- makeWideSamples(n, V, informative = seq_len(informative),
                         shift = seq(0.5, 1.2, length.out = informative),
                         seed = seed)
    colnames(d$x) <- sprintf("V%d", seq_len(V))
    list(x = d$x, y = factor(d$y, labels = c("class1", "class2")),
         kinds = list(shift = colnames(d$x)[seq_len(informative)]))
}

# The designs by name, each a maker of (n, V, seed).
designMakers <- list(easy = easyDesign, hard = hardDesign, b3 = b3Design)

# How many of the informative variables (all kinds together) a ranking (the
# variable names, best first) puts among its first k, where k is their
# number; and the same count for each kind.
rankingHits <- function(ranking, kinds) {
    informative <- unlist(kinds, use.names = FALSE)
    top <- ranking[seq_along(informative)]
    c(all = sum(top %in% informative),
      vapply(kinds, function(v) sum(top %in% v), 0))
}

# The same from a score per variable (the best has the largest score).
rankHits <- function(score, kinds)
    rankingHits(names(score)[order(score, decreasing = TRUE)], kinds)
