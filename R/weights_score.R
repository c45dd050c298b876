## What ranked the variables of a quill_weights object, as its views show
## it: print(), summary(), plot(), head(), top_variables(), as.data.frame()
## and learn_curves(score = fit) all follow the fit's ranking by its score.

scoreType <- function(fit)
    if (is.null(fit$score_type)) "weights" else fit$score_type

## The values shown beside the ranking, and the name of their column.
rankingValues <- function(fit)
    if (scoreType(fit) == "weights") fit$weights else fit$score

## Whether the weights say anything: they ranked, or the trees of more
## than one iteration learned them.  One iteration of another score moves
## them a single gradient step from uniform, mostly to 0, while the score
## ranks.
learnedWeights <- function(fit)
    scoreType(fit) == "weights" || fit$iterations_run > 1L

scoreColumn <- function(fit)
    if (scoreType(fit) == "weights") "weight" else "score"

scoreText <- function(fit)
    switch(scoreType(fit),
           weights = "the learned weights (score \"weights\")",
           error = "the mean out-of-bag error of the trees listing each variable (score \"error\")",
           gini = "the Gini decrease per listing (score \"gini\")")

## Where the ranked variables were scored: the screen's share, if any.
stageText <- function(fit) {
    s <- fit$settings
    if (is.null(s$screen_trees) || s$screen_trees == 0L) return(character())
    stage <- fit$statistics$stage
    sprintf("  screen: %s one-variable trees kept %d of %d variables for the weighting run",
            format(s$screen_trees, big.mark = ","), sum(stage == "weighting"),
            sum(stage != "left out"))
}

## A score for learn_curves() that ranks the variables as the fit does:
## the weights themselves for the weights score (their ties fall as the
## native ranking orders them), else one value per rank.
curveScore <- function(fit) {
    if (scoreType(fit) == "weights")
        return(fit$weights)
    p <- length(fit$ranking)
    stats::setNames(as.double(p:1), fit$ranking)[names(fit$weights)]
}
