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
## this takes the variables of chance association out (other variables
## 0.9 and 2.2 per seed without it at V = 1,000 and 5,000, 0.13 and 0.07
## with it, over 15 seeds); on the hard design, whose class no variable
## set decides, the weak variables stay.
##
## The stronger candidates also make redundant a candidate that measures
## what one of them measures (neighbouring bands of a spectrum, genes that
## are expressed together), which a forest still gains from.  Such a
## candidate is correlated with a confirmed one within the classes, while
## a variable of chance association is independent of the signals there:
## a candidate below the copies whose within-class correlation with a
## confirmed candidate reaches 0.3 in absolute value stands in for it and
## is confirmed too.  (Without it, a forest on the selection of Sonar's
## training folds erred 0.045 more on the held-out folds; the plain
## correlation would let in the chance associations, which follow the
## classes as the signals do.)

## Copies per candidate: ten, fewer when there are many candidates, so that
## the trees never hold more than about 2,200 columns.
confirmationCopies <- function(candidates)
    pmax(1L, pmin(10L, 2000L %/% candidates))

## The Gini score of every candidate among its copies, and the best score
## of a copy.  The copies come from R's generator in the calling process.
## Of the caller's learn_weights() settings the check keeps those that are
## not about the ranking's own stages (its random numbers, class weights,
## node capacity); a screen would drop the weaker copies.
confirmCandidates <- function(x, y, candidates, weightSettings, threads,
                              factors = NULL) {
    xc <- x[, candidates, drop = FALSE]
    copies <- permutedCopies(levelColumns(xc, factors),
                             confirmationCopies(length(candidates)))
    copied <- copiedFactors(factors, rep_len(candidates, ncol(copies)), copies)
    d <- recodedTraining(cbind(xc, copies), y,
                         c(candidates, colnames(copies)), c(factors, copied))
    settings <- confirmationSettings(weightSettings, d$p)
    fit <- weightsFit(d, weightsSettings(d, askWeights(withThreads(
        replace(weightsDefaults, names(settings), settings), threads))))
    score <- fit$score[candidates]
    best <- max(fit$score[colnames(copies)], na.rm = TRUE)
    above <- !is.na(score) & score > best
    link <- rep(NA_real_, length(candidates))
    if (any(above) && !all(above))
        link[!above] <- strongestLink(xc, y, !above, above)
    list(score = score, best_copy = best, copies = ncol(copies),
         link = stats::setNames(link, candidates),
         confirmed = stats::setNames(above | (!is.na(link) & link >= 0.3),
                                     candidates))
}

## For every column `from`, its largest absolute correlation within the
## classes (the columns centred on their class means) with a column `to`;
## a column constant within the classes is correlated with none.  On
## missing cells the means and correlations take the values present.
strongestLink <- function(x, y, from, to) {
    centred <- apply(x, 2L, function(v)
        v - stats::ave(v, y, FUN = function(u) mean(u, na.rm = TRUE)))
    r <- suppressWarnings(stats::cor(centred[, from, drop = FALSE],
                                     centred[, to, drop = FALSE],
                                     use = if (anyNA(centred))
                                               "pairwise.complete.obs"
                                           else "everything"))
    r[is.na(r)] <- 0
    apply(abs(r), 1L, max)
}

## Each column of `x` repeated `copies` times, every copy permuted over all
## samples, column after column; named like the shadows.
permutedCopies <- function(x, copies) {
    out <- permuteColumns(x[, rep(seq_len(ncol(x)), copies), drop = FALSE])
    colnames(out) <- shadowNames(ncol(out), colnames(x))
    out
}

confirmationSettings <- function(weightSettings, columns) {
    kept <- c("rng", "class_weighted", "class_prior", "node_capacity")
    c(weightSettings[intersect(names(weightSettings), kept)],
      list(score = "gini", zoom_size = columns,
           vars_per_tree = min(200L, max(2L, columns %/% 2L)),
           verbose = FALSE))
}

## The decision with the confirmation: the confirmed candidates stay
## selected, the others become tentative.  `confirm_score` and
## `confirm_link` (for a candidate below the copies, its strongest
## within-class correlation with one above them) are NA for the variables
## that were no candidates.
confirmDecision <- function(decision, confirmation) {
    decision$confirm_score <- NA_real_
    decision$confirm_link <- NA_real_
    if (is.null(confirmation))
        return(decision)
    at <- match(names(confirmation$score), decision$variable)
    decision$confirm_score[at] <- unname(confirmation$score)
    decision$confirm_link[at] <- unname(confirmation$link)
    decision$decision[at[!confirmation$confirmed]] <- "tentative"
    decision
}
