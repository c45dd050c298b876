## The stability of a selection over its folds.  A fold's set is the best
## K variables of the ranking learned on its training part, K the size of
## the set in question: how often a selected variable is among them, and
## how much the folds' sets agree (their mean pairwise Jaccard index, 1
## when all are the same).  The folds hold four fifths of the samples
## each (with 5 folds), so this is the stability over subsamples of the
## ranking the selection rests on.

## Every variable's share of the folds whose best `size` variables hold
## it, and the mean pairwise Jaccard index of those sets.  Beyond the
## rows of `foldRanking` (the grid's largest count) the sets are cut
## there.
foldStability <- function(foldRanking, vars, size) {
    k <- min(size, nrow(foldRanking))
    if (k == 0L)
        return(list(share = stats::setNames(double(length(vars)), vars),
                    jaccard = NA_real_))
    top <- foldRanking[seq_len(k), , drop = FALSE]
    share <- tabulate(match(top, vars), length(vars)) / ncol(top)
    list(share = stats::setNames(share, vars), jaccard = meanJaccard(top))
}

## The mean pairwise Jaccard index of the columns of a matrix of names,
## each column a set of the same size.
meanJaccard <- function(sets) {
    m <- ncol(sets)
    if (m < 2L)
        return(NA_real_)
    k <- nrow(sets)
    shared <- 0
    for (i in seq_len(m - 1L)) for (j in (i + 1L):m) {
        both <- length(intersect(sets[, i], sets[, j]))
        shared <- shared + both / (2 * k - both)
    }
    shared / (m * (m - 1L) / 2)
}
