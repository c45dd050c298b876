## predict() for both result classes: new samples, read by variable name,
## sent down the stored trees (tree_descent.R).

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

## predict() takes newdata and type only: a misnamed argument (data =,
## new_data =, as other packages call it) must not fall through to the
## stored test set's answer.
refusePredictArguments <- function(...) {
    if (!...length()) return(invisible())
    given <- names(list(...))
    name <- if (is.null(given) || !nzchar(given[1L])) "(unnamed)" else given[1L]
    stop("unknown argument ", name, " of predict(): the samples to classify ",
         "go in newdata, the kind of answer in type", call. = FALSE)
}

predictionType <- function(type) {
    choices <- c("class", "votes", "prob")
    tryCatch(match.arg(type, choices), error = function(e)
        argError("type", "must be one of ",
                 paste0('"', choices, '"', collapse = ", ")))
}

## The samples of `newdata` as a matrix of the variables the trees split on,
## and only those: they alone are read, checked and required.  A formula
## fit given a data frame reads it through its design; otherwise columns
## are taken by name (or by position when newdata has no names and all
## the fit's variables).
newSamples <- function(object, newdata, forest) {
    vars <- names(if (inherits(object, "quill_weights")) object$weights
                  else object$score)
    used <- splitVariables(forest)
    design <- object$design
    expands <- !is.null(design) && (design$route == "model" ||
                                    length(design$levels) > 0L)
    if (!is.null(design) && is.data.frame(newdata))
        x <- designMatrix(designReading(design, used), newdata, "newdata",
                          used)
    else if (expands)
        argError("newdata", "must be a data frame with the variables of ",
                 "the formula, which expands some of them")
    else
        x <- namedMatrix(asDataMatrix(usedColumns(
            oneSampleRow(newdata, vars, "newdata"), vars, used), "newdata"))
    if (nrow(x) < 1L)
        argError("newdata", "has no samples")
    x
}

## The columns of a matrix or data frame that the trees split on, found by
## name, or by position when it has no column names.
usedColumns <- function(newdata, vars, used) {
    if (!is.matrix(newdata) && !is.data.frame(newdata))
        return(newdata)
    if (is.null(colnames(newdata))) {
        if (ncol(newdata) != length(vars))
            argError("newdata", "has no column names and ", ncol(newdata),
                     " columns, but the fit has ", length(vars),
                     " variables; name the columns")
        colnames(newdata) <- vars
    }
    absent <- setdiff(used, colnames(newdata))
    if (length(absent))
        argError("newdata", "lacks variables that the trees split on: ",
                 paste(firstOf(absent, 5L), collapse = ", "),
                 if (length(absent) > 5L) ", ...")
    if (is.data.frame(newdata)) newdata[used] else newdata[, used, drop = FALSE]
}

## The matrix of asDataMatrix() with its column names set, for prediction
## (a copy of the new samples is of no account).
namedMatrix <- function(m) {
    scanColumns(m, "newdata")
    x <- m$x
    colnames(x) <- m$vars
    x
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
