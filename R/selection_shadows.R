## Shadow variables: permuted copies of the columns (or of a random subset
## of them on wide data) join every fold's training part, so that the same
## run that ranks the real variables also ranks variables known to carry no
## signal.  Each copy is permuted once over all samples, before any fold
## runs: the folds share most of their samples, so a real variable without
## signal that follows the labels by chance in these samples does so in
## most folds, and a shadow permuted once does the same.  Fold after fold
## the shadows so behave as the variables without signal do, and their own
## statistics are the null that the real variables' are compared with.

## The shadows, from R's generator in the calling process: which columns
## are copied (all of them, or `count` drawn at random), then every copy
## permuted over all samples, column after column.
## The shadows of factor columns are factors (copiedFactors()), kept as the
## attribute "factors".
drawShadows <- function(x, count, factors = NULL) {
    p <- columnCountOf(x)
    source <- if (count < p) sort(sample.int(p, count)) else seq_len(p)
    shadows <- permuteColumns(levelColumns(columnsOf(x, source), factors))
    colnames(shadows) <- shadowNames(length(source), givenNames(x))
    structure(shadows, factors = copiedFactors(factors, givenNames(x)[source],
                                               shadows))
}

## Every column of `m` permuted over its rows, column after column.
permuteColumns <- function(m) {
    n <- nrow(m)
    for (k in seq_len(ncol(m)))
        m[, k] <- m[sample.int(n), k]
    m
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

## For every real variable and then every shadow, the number of shadows
## that scored at least as high in this fold, a shadow not counting itself
## (0: it beat them all).  Real variables and shadows are so measured
## alike.
shadowsAhead <- function(score, vars, shadowVars) {
    shadowScore <- sort(unname(score[shadowVars]))
    all <- unname(score[c(vars, shadowVars)])
    ahead <- length(shadowScore) - findInterval(all, shadowScore,
                                                left.open = TRUE)
    ahead - rep(c(0L, 1L), c(length(vars), length(shadowVars)))
}

## A fold's weighting run on the training part and its shadows, the zoom
## grown by the shadows unless zoom_size is set (defaultZoom()).  The real
## variables keep their order in the ranking; the shadows leave it.  They
## are compared by the score learn_curves() is given, higher being better:
## the learned weights when they ranked (equal weights tie), else one value
## per place in the ranking, since a measured score leaves out (NA) the
## variables a screen dropped, which the ranking still orders.
shadowedRanking <- function(plan, task) {
    vars <- columnNames(plan$x)
    shadowVars <- colnames(plan$shadows)
    shadows <- plan$shadows[task$train, , drop = FALSE]
    x <- if (isSource(plan$x))
             joinedSource(rowsOf(plan$x, task$train), shadows, c(vars, shadowVars))
         else cbind(plan$x[task$train, , drop = FALSE], shadows)
    d <- recodedTraining(x, plan$y[task$train], c(vars, shadowVars),
                         factorRows(plan$factors, task$train))
    fit <- weightsFit(d, weightsSettings(d, plan$weights,
                                         shadows = length(shadowVars)))
    list(ranking = fit$ranking[fit$ranking %in% vars],
         ahead = shadowsAhead(curveScore(fit), vars, shadowVars))
}
