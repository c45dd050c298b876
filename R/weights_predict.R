## predict() for quill_weights.

predict.quill_weights <- function(object, newdata,
                                  type = c("class", "votes", "prob"), ...) {
    refusePredictArguments(...)
    validateWeights(object)
    type <- predictionType(type)
    if (missing(newdata))
        argError("newdata", "is missing: give the samples to classify")
    trees <- object$settings$trees
    if (!object$settings$keep_all_trees && trees > 1L)
        argError("object", "keeps only the last of the ", trees, " trees of ",
                 "its last iteration; learn the weights with ",
                 "keep_all_trees = TRUE to predict from all of them")
    validateForest(object$trees, "trees", names(object$weights),
                   object$classes, trees)
    x <- newSamples(object, newdata, object$trees)
    forestAnswer(forestVotes(object$trees, x, object$classes), type, trees,
                 rep(1, length(object$classes)))
}
