## The confirmation of the shadows' candidates.  In the folds a variable
## competes with whatever the trees hold, mostly columns without signal:
## a variable without signal that follows the labels by chance in these
## samples then beats the shadows as a real signal does, fold after fold.
## The confirmation grows trees on all samples from the candidates alone
## and permuted copies of them, half of these columns per tree, so that a
## candidate competes with the other candidates in the same trees.  A
## candidate whose splits add nothing once the stronger candidates have
## split the samples scores no better there than the copies, which carry
## no signal, and is left tentative.  On bench/selection.R's easy design
## this takes the variables of chance association out (others 0.9 and 2.2
## without it at V = 1,000 and 5,000, 0.1 and 0.2 with it, over 15
## seeds); on the hard design, whose class no variable set decides, the
## weak variables stay.

## Copies per candidate: ten, fewer when there are many candidates, so that
## the trees never hold more than about 2,200 columns.
confirmationCopies <- function(candidates)
    pmax(1L, pmin(10L, 2000L %/% candidates))

## The Gini score of every candidate among its copies, and the best score
## of a copy.  The copies come from R's generator in the calling process.
## Of the caller's learn_weights() settings the check keeps those that are
## not about the ranking's own stages (its random numbers, class weights,
## node capacity); a screen would drop the weaker copies.
confirmCandidates <- function(x, y, candidates, weightSettings, threads) {
    xc <- x[, candidates, drop = FALSE]
    copies <- permutedCopies(xc, confirmationCopies(length(candidates)))
    xs <- cbind(xc, copies)
    settings <- confirmationSettings(weightSettings, ncol(xs))
    fit <- fitWeights(xs, y, withThreads(settings, threads))
    score <- fit$score
    list(score = score[candidates], best_copy = max(score[colnames(copies)], na.rm = TRUE),
         copies = ncol(copies))
}

## Each column of `x` repeated `copies` times, every copy permuted over all
## samples, column after column; named like the shadows.
permutedCopies <- function(x, copies) {
    out <- permuteColumns(x[, rep(seq_len(ncol(x)), copies), drop = FALSE])
    colnames(out) <- shadowNames(ncol(out), colnames(x))
    out
}

confirmationSettings <- function(weightSettings, columns) {
    kept <- c("rng", "class_weighted", "node_capacity")
    c(weightSettings[intersect(names(weightSettings), kept)],
      list(score = "gini", zoom_size = columns,
           vars_per_tree = min(200L, max(2L, columns %/% 2L))))
}

## The decision with the confirmation: the candidates (adjusted p-value
## below alpha) that score above every copy stay selected, the others
## become tentative; `confirm_score` is NA for the variables that were no
## candidates.
confirmDecision <- function(decision, confirmation) {
    decision$confirm_score <- NA_real_
    if (is.null(confirmation))
        return(decision)
    at <- match(names(confirmation$score), decision$variable)
    decision$confirm_score[at] <- unname(confirmation$score)
    above <- confirmation$score > confirmation$best_copy
    lost <- at[is.na(above) | !above]
    decision$decision[lost] <- "tentative"
    decision
}
