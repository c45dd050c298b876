## The decision from the shadows.  A variable hits a fold when it scores
## above every shadow there; a shadow hits it when it scores above every
## other shadow.  Permuted once, a shadow follows the labels by chance in
## most folds or in few, as a real variable without signal does, so the
## shadows' hits are the null of the real variables' hits.  Their counts
## are over-dispersed (the folds share most samples), so the null is a
## beta-binomial distribution fitted to them, which also reaches beyond
## the most hits any shadow made: an empirical share could not fall below
## 1 / (S + 1), too coarse to test thousands of variables.

## Per variable, its hits in `folds` folds, their p-value under the null
## fitted to the shadows' hits, and that p-value adjusted over the
## variables by `adjust` (by default Benjamini-Hochberg's: the q-value, an
## estimate of the share of false selections among the variables at least
## as strong).  Selected: adjusted p-value below alpha; rejected: no hit
## at all; tentative: the rest.
shadowDecision <- function(real, shadowHits, folds, vars, alpha, adjust) {
    p <- hitsTail(real, folds, fitHitsNull(shadowHits, folds))
    q <- stats::p.adjust(p, adjust)
    decision <- ifelse(q < alpha, "selected",
                       ifelse(real == 0L, "rejected", "tentative"))
    data.frame(variable = vars, hits = real, hit_share = real / folds,
               p_value = p, q_value = q,
               decision = factor(decision, c("selected", "tentative",
                                             "rejected")),
               stringsAsFactors = FALSE)
}

## The maximum-likelihood beta-binomial of the shadows' hits in `folds`
## folds, as c(a, b).  One more shadow with one hit joins them, so that the
## fit never makes a hit impossible when no shadow made one: a variable
## without signal is one more shadow, and it would be the first to hit in
## about 1 / (S + 1) of such selections.  The search starts from the
## moments.
fitHitsNull <- function(hits, folds) {
    h <- c(hits, 1L)
    m <- mean(h) / folds
    spread <- stats::var(h) / (folds * m * (1 - m))
    rho <- min(0.999, max(1e-3, (spread - 1) / max(1, folds - 1)))
    start <- log(c(m, 1 - m) * (1 / rho - 1))
    negLogLik <- function(par) {
        a <- exp(par[1L]); b <- exp(par[2L])
        -sum(lbeta(h + a, folds - h + b)) + length(h) * lbeta(a, b)
    }
    exp(stats::optim(start, negLogLik)$par)
}

## P(H >= hits) under the fitted beta-binomial.
hitsTail <- function(hits, folds, null) {
    k <- 0:folds
    mass <- exp(lchoose(folds, k) + lbeta(k + null[1L], folds - k + null[2L]) -
                lbeta(null[1L], null[2L]))
    tail <- rev(cumsum(rev(mass)))
    pmin(1, tail[hits + 1L])
}
