## The evidence of every variable against its shadows.  A variable without
## signal that follows the labels by chance in these samples beats most
## shadows; how often one of V such variables does so is what its p-value
## must say, and that depends on V.  So the shadows are as many as the
## variables, or more: ten permuted copies of every variable by default,
## each permuted once over all samples, so that a shadow keeps its chance
## tie with the labels from run to run as a variable without signal does.
## They join `runs` weighting runs on all samples.  In each run a
## variable's place among the S shadows is its quantile (shadows ranked at
## least as high + 1) / (S + 1), a shadow's among the other shadows
## (shadows ranked at least as high + 1) / S; a column's statistic is the
## mean of -log(quantile) over the runs.  The shadows' statistics are the
## null: a variable's p-value is the share of shadows whose statistic
## reaches its own, (1 + that count) / (S + 1).  No p-value falls below
## 1 / (S + 1), the resolution of the test, which a variable above every
## shadow in every run reaches (the best shadow, above the others only,
## stays below it); with ten copies such a variable has a q-value below
## 0.1 however many variables there are.

## The statistic of every real variable and of every shadow, from the runs
## on all samples in the calling process: `xs` holds the data and their
## shadows (shadowedData()).  Each run draws its random numbers from R's
## generator there, so the result does not depend on the plan; the runs
## use the threads the tasks use together.
shadowEvidence <- function(xs, p, s, threads) {
    vars <- xs$vars[seq_len(p)]
    shadowVars <- xs$vars[-seq_len(p)]
    a <- taskWeights(s, threads)
    S <- length(shadowVars)
    pool <- rep(c(S + 1, S), c(p, S))
    total <- double(xs$p)
    for (r in seq_len(s$runs)) {
        fit <- weightsFit(xs, weightsSettings(xs, a, shadows = S))
        ahead <- shadowsAhead(curveScore(fit), vars, shadowVars)
        total <- total - log((ahead + 1) / pool)
    }
    real <- seq_len(p)
    list(real = total[real] / s$runs, shadows = total[-real] / s$runs)
}

## Per variable its statistic, its p-value against the shadows' statistics
## and that p-value adjusted over the variables by `adjust` (by default
## Benjamini-Hochberg's: the q-value, the estimated share of false
## selections among the variables at least as strong).
evidenceTable <- function(evidence, vars, adjust) {
    null <- sort(evidence$shadows)
    S <- length(null)
    reach <- S - findInterval(evidence$real, null, left.open = TRUE)
    p <- (1 + reach) / (S + 1)
    data.frame(variable = vars, statistic = evidence$real, p_value = p,
               q_value = stats::p.adjust(p, adjust),
               stringsAsFactors = FALSE)
}
