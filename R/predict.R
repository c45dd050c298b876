## predict() for both result classes: new samples, read by variable name,
## sent down the stored trees (tree_descent.R).

predict.quill_curves <- function(object, newdata,
                                 type = c("class", "votes", "prob"), ...) {
    type <- predictionType(type)
    if (missing(newdata))
        return(testSetAnswer(object, type))
    forest <- object$forest
    if (is.null(forest)) {
        if (object$settings$trees != 1L)
            argError("object", "keeps only the last of its ",
                     object$settings$trees, " trees; grow them again with ",
                     "learn_curves(..., keep_forest = TRUE) to predict")
        forest <- object$last_tree
    }
    x <- newSamples(object, newdata, forest)
    forestAnswer(forestVotes(forest, x, object$classes), type,
                 object$settings$trees, object$settings$vote_divisor)
}

predict.quill_weights <- function(object, newdata,
                                  type = c("class", "votes", "prob"), ...) {
    type <- predictionType(type)
    if (missing(newdata))
        argError("newdata", "is missing: give the samples to classify")
    trees <- object$settings$trees
    if (!object$settings$keep_all_trees && trees > 1L)
        argError("object", "keeps only the last of the ", trees, " trees of ",
                 "its last iteration; learn the weights with ",
                 "keep_all_trees = TRUE to predict from all of them")
    x <- newSamples(object, newdata, object$trees)
    forestAnswer(forestVotes(object$trees, x, object$classes), type, trees,
                 rep(1, length(object$classes)))
}

predictionType <- function(type) {
    choices <- c("class", "votes", "prob")
    tryCatch(match.arg(type, choices), error = function(e)
        argError("type", "must be one of ",
                 paste0('"', choices, '"', collapse = ", ")))
}

## The samples of `newdata` as a matrix with the variables the trees split
## on: through the formula's design for a formula fit given a data frame,
## else by column name (or by position when newdata has no names and all
## the fit's variables).
newSamples <- function(object, newdata, forest) {
    vars <- names(if (inherits(object, "quill_weights")) object$weights
                  else object$score)
    design <- object$design
    expands <- !is.null(design) && (design$route == "model" ||
                                    length(design$levels) > 0L)
    if (!is.null(design) && is.data.frame(newdata))
        x <- designMatrix(design, newdata, "newdata")
    else if (expands)
        argError("newdata", "must be a data frame with the variables of ",
                 "the formula, which expands some of them")
    else
        x <- namedMatrix(asDataMatrix(oneSampleRow(newdata, vars, "newdata"),
                                      "newdata"))
    if (!identical(attr(x, "hadNames"), FALSE)) {
        absent <- setdiff(splitVariables(forest), colnames(x))
        if (length(absent))
            argError("newdata", "lacks variables that the trees split on: ",
                     paste(firstOf(absent, 5L), collapse = ", "),
                     if (length(absent) > 5L) ", ...")
    } else if (ncol(x) != length(vars)) {
        argError("newdata", "has no column names and ", ncol(x),
                 " columns, but the fit has ", length(vars), " variables; ",
                 "name the columns")
    } else {
        colnames(x) <- vars
    }
    if (nrow(x) < 1L)
        argError("newdata", "has no samples")
    x
}

## The matrix of asDataMatrix() with its column names set, for prediction
## (a copy of the new samples is of no account).
namedMatrix <- function(m) {
    scanColumns(m, "newdata")
    x <- m$x
    colnames(x) <- m$vars
    attr(x, "hadNames") <- m$hadNames
    x
}

## Votes, vote shares, or the class of the largest share divided by the
## class's vote divisor; a tie goes to the first class in level order.
forestAnswer <- function(votes, type, trees, divisor) {
    if (type == "votes") return(votes)
    share <- votes / trees
    if (type == "prob") return(share)
    best <- rep.int(1L, nrow(share))
    top <- share[, 1L] / divisor[1L]
    for (k in seq_len(ncol(share))[-1L]) {
        score <- share[, k] / divisor[k]
        better <- score > top
        best[better] <- k
        top[better] <- score[better]
    }
    classes <- colnames(votes)
    stats::setNames(factor(classes[best], levels = classes), rownames(votes))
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
