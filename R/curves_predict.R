## predict() for quill_curves.

predict.quill_curves <- function(object, newdata,
                                 type = c("class", "votes", "prob"), ...) {
    refusePredictArguments(...)
    validateCurves(object)
    type <- predictionType(type)
    if (missing(newdata))
        return(testSetAnswer(object, type))
    forest <- object$forest
    element <- "forest"
    if (is.null(forest)) {
        if (object$settings$trees != 1L)
            argError("object", "keeps only the last of its ",
                     object$settings$trees, " trees; grow them again with ",
                     "learn_curves(..., keep_forest = TRUE) to predict")
        forest <- object$last_tree
        element <- "last_tree"
    }
    validateForest(forest, element, names(object$score), object$classes,
                   object$settings$trees)
    x <- newSamples(object, newdata, forest)
    curvesAnswer(object, forestVotes(forest, x, object$classes), type)
}

## The answer of a curves forest: its classes break vote ties with the
## draws its run used for the test set, so predict() on the fit's own test
## set gives its test_class.  A run on R's generator cannot repeat those
## draws: its ties go to the first tied class, with a warning.
curvesAnswer <- function(object, votes, type) {
    s <- object$settings
    if (type != "class" || is.null(object$vote_key)) {
        answer <- forestAnswer(votes, type, s$trees, s$vote_divisor)
        if (type == "class") warnTies(votes, s$trees, s$vote_divisor)
        return(answer)
    }
    codes <- .Call(quill_forest_class, t(votes), s$trees,
                   as.double(s$vote_divisor), as.double(object$vote_key))
    classes <- colnames(votes)
    stats::setNames(factor(classes[codes], levels = classes), rownames(votes))
}

## The scores as forestAnswer() computes them, so that equal means equal.
warnTies <- function(votes, trees, divisor) {
    score <- sweep(votes / trees, 2L, divisor, "/")
    tied <- sum(rowSums(score == apply(score, 1L, max)) > 1L)
    if (tied)
        warning(tied, " of ", nrow(votes), " samples have tied votes; they go ",
                "to the first tied class in level order (the fit, grown with ",
                "rng = \"sequential\", broke its test set's ties with draws of ",
                "R's generator, which predict() cannot repeat)", call. = FALSE)
}

## Without newdata: what the call computed for its test set (the class with
## the native routine's random tie-breaks).
testSetAnswer <- function(object, type) {
    switch(type,
           votes = object$test_votes,
           prob = object$test_votes / object$settings$trees,
           class = stats::setNames(object$test_class,
                                   rownames(object$test_votes)))
}
