## Shadow variables: in every fold, permuted copies of the columns (or of a
## random subset of them on wide data) join the training part, so that the
## same run that ranks the real variables also ranks variables known to
## carry no signal.  A real variable that ranks above every shadow in more
## folds than chance explains is unlikely to owe its place to chance.

## The shadows of one fold, drawn from the task's own stream: which columns
## are copied (all of them, or `count` drawn at random), then every copy
## permuted within the training rows, column after column.
drawShadows <- function(x, train, count, names) {
    p <- ncol(x)
    source <- if (count < p) sort(sample.int(p, count)) else seq_len(p)
    n <- length(train)
    shadows <- x[train, source, drop = FALSE]
    for (k in seq_along(source))
        shadows[, k] <- shadows[sample.int(n), k]
    colnames(shadows) <- names[seq_along(source)]
    shadows
}

## Names no real variable has: "shadow1", "shadow2", ..., with as many
## leading dots as it takes to be unique.
shadowNames <- function(count, vars) {
    prefix <- "shadow"
    repeat {
        nm <- paste0(prefix, seq_len(count))
        if (!any(nm %in% vars))
            return(nm)
        prefix <- paste0(".", prefix)
    }
}

## For every real variable, the number of shadows that scored at least as
## high in this fold (0: it beat them all).
shadowsAbove <- function(score, vars, shadowVars) {
    shadowScore <- sort(unname(score[shadowVars]))
    length(shadowScore) - findInterval(unname(score[vars]), shadowScore,
                                        left.open = TRUE)
}

## A fold's learn_weights() run on the training part and its shadows.  The
## real variables keep their order in the ranking; the shadows leave it.
## They are compared by the score learn_curves() is given, higher being
## better: the learned weights when they ranked (equal weights tie), else
## one value per place in the ranking, since a measured score leaves out
## (NA) the variables a screen dropped, which the ranking still orders.
shadowedFit <- function(x, y, task, count, weightSettings) {
    vars <- colnames(x)
    names <- shadowNames(min(count, ncol(x)), vars)
    shadows <- drawShadows(x, task$train, count, names)
    xs <- cbind(x[task$train, , drop = FALSE], shadows)
    fit <- fitWeights(xs, y[task$train], weightSettings)
    list(ranking = fit$ranking[!fit$ranking %in% names],
         above = shadowsAbove(curveScore(fit), vars, colnames(shadows)),
         shadows = ncol(shadows))
}

## Per variable, the folds in which it beat every shadow (hits), and a
## one-sided binomial p-value of the hits against `share`, the share of
## folds a variable without signal would reach.  Exchangeable with S
## shadows, it would be the best of them all in 1 / (S + 1) of the folds
## if the folds were independent; they are not: they share most samples,
## and a variable that follows the labels by chance in these samples does
## so in most folds.  The share therefore is a setting, its default the
## benchmark's choice.  The p-values are adjusted over the variables by
## `adjust` (by default Benjamini-Hochberg's, so the adjusted value
## estimates the share of false selections among the variables at least as
## strong).  Selected: adjusted p-value below alpha; rejected: never above
## all shadows; tentative: in between.
shadowDecision <- function(above, vars, share, alpha, adjust) {
    folds <- ncol(above)
    hits <- as.integer(rowSums(above == 0L))
    p <- stats::pbinom(hits - 1L, folds, share, lower.tail = FALSE)
    p <- stats::p.adjust(p, adjust)
    decision <- ifelse(p < alpha, "selected",
                       ifelse(hits == 0L, "rejected", "tentative"))
    data.frame(variable = vars, hits = hits, hit_share = hits / folds,
               p_value = p,
               decision = factor(decision, c("selected", "tentative",
                                             "rejected")),
               stringsAsFactors = FALSE)
}
