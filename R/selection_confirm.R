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
## a variable of chance association is independent of the signals there.
## How correlated is correlated depends on the samples: on a few dozen
## samples and thousands of genes a fixed 0.3 is reached by chance.  The
## copies say how far chance goes: a candidate below the copies stands in
## for the confirmed candidate it is most correlated with within the
## classes when that correlation is larger than the largest any copy
## reaches with a confirmed candidate.  A stand-in is a candidate itself,
## with its own evidence against the shadows; a variable without it never
## enters behind a partner.

## Copies per candidate: ten however many candidates there are, so that a
## candidate must beat the best of ten times as many copies as there are
## candidates, as a variable must beat ten shadows per variable: with the
## copies capped at 2,000 in all, one copy per candidate was left on gene
## sets of a thousand candidates, and a permuted block of co-expressed
## genes added to prostate brought a confirmed member and six stand-ins in
## (bench/results/selection-results.md).  Fewer only where the copies
## would hold more than 2^27 values (1 GB) on n samples.
confirmationCopies <- function(candidates, n)
    as.integer(max(1, min(10, 2^27 %/% (as.double(n) * candidates))))

## The Gini score of every candidate among its copies, the best score of
## a copy, and for every candidate below them the confirmed candidate it
## stands in for, if any.  The copies come from R's generator in the
## calling process.  Of the caller's learn_weights() settings the check
## keeps those that are not about the ranking's own stages (its random
## numbers, class weights, node capacity); a screen would drop the weaker
## copies.  The copies of a factor are factors of its permuted level
## numbers, coded with the candidates on all samples; they correlate with
## the confirmed candidates in the codes the trees read.  The call's memory
## is checked first: only now is the number of candidates known.
confirmCandidates <- function(d, candidates, weightSettings, threads) {
    checkMemory(confirmationNeed(d, candidates, weightSettings, threads),
                d$memory)
    y <- d$y
    xc <- variableColumns(d, candidates)
    colnames(xc) <- candidates
    copies <- permutedCopies(levelColumns(xc, d$factors),
                             confirmationCopies(length(candidates), nrow(xc)))
    copied <- copiedFactors(d$factors, rep_len(candidates, ncol(copies)), copies)
    both <- recodedTraining(cbind(xc, copies), y, c(candidates, colnames(copies)),
                            c(d$factors, copied))
    for (name in names(copied))
        copies[, name] <- both$x[, name]
    settings <- confirmationSettings(weightSettings, both$p)
    fit <- weightsFit(both, weightsSettings(both, askedWeights(settings, threads)))
    score <- fit$score[candidates]
    best <- max(fit$score[colnames(copies)], na.rm = TRUE)
    above <- !is.na(score) & score > best
    links <- standInLinks(xc, copies, y, above)
    list(score = score, best_copy = best, copies = ncol(copies),
         confirmed = stats::setNames(above, candidates),
         link = stats::setNames(links$link, candidates),
         partner = stats::setNames(links$partner, candidates),
         link_threshold = links$threshold,
         stand_in = stats::setNames(!above & !is.na(links$link) &
                                    links$link > links$threshold, candidates))
}

## For every candidate below the copies (`above` false), its largest
## absolute correlation within the classes with a confirmed candidate and
## that candidate's name; and the threshold, the largest such correlation
## of a copy.  NA without confirmed candidates, or for the confirmed ones.
standInLinks <- function(xc, copies, y, above) {
    k <- length(above)
    none <- list(link = rep(NA_real_, k), partner = rep(NA_character_, k),
                 threshold = NA_real_)
    if (!any(above))
        return(none)
    to <- classCentred(xc[, above, drop = FALSE], y)
    threshold <- max(absoluteCorrelation(classCentred(copies, y), to))
    if (all(above))
        return(replace(none, "threshold", threshold))
    r <- absoluteCorrelation(classCentred(xc[, !above, drop = FALSE], y), to)
    at <- max.col(r, ties.method = "first")
    none$link[!above] <- r[cbind(seq_len(nrow(r)), at)]
    none$partner[!above] <- colnames(xc)[above][at]
    none$threshold <- threshold
    none
}

## The columns centred on their class means; on missing cells the means
## take the values present.
classCentred <- function(x, y) {
    x[] <- apply(x, 2L, function(v)
        v - stats::ave(v, y, FUN = function(u) mean(u, na.rm = TRUE)))
    x
}

## Absolute correlations of the columns of `a` with those of `b`, on the
## samples present in both; a column constant within the classes is
## correlated with none.
absoluteCorrelation <- function(a, b) {
    r <- suppressWarnings(stats::cor(a, b, use = if (anyNA(a) || anyNA(b))
                                                     "pairwise.complete.obs"
                                                 else "everything"))
    r[is.na(r)] <- 0
    abs(r)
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
