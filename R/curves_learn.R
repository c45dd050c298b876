learn_curves <- function(x, ...) UseMethod("learn_curves")

## The dots come before the settings so that a misspelt or abbreviated
## setting is reported rather than partially matched to another one.
learn_curves.default <- function(x, y, xtest, ytest, score, ..., trees = 100,
                                 top_count = NULL, vars_per_tree = NULL,
                                 class_prior = NULL, vote_divisor = NULL,
                                 class_weighted = FALSE, class_weights = NULL,
                                 node_capacity = NULL, keep_forest = FALSE,
                                 threads = NULL,
                                 rng = c("streams", "sequential")) {
    refuseUnknownArguments(names(curvesDefaults), list(...))
    for (arg in c("x", "y", "xtest", "ytest", "score"))
        if (eval(call("missing", as.name(arg))))
            argError(arg, "is missing")
    d <- prepareTraining(x, y)
    fit <- curvesOnTest(d, xtest, ytest, score,
                        mget(names(curvesDefaults), environment()))
    fit$call <- namedCall(match.call(), "learn_curves")
    fit
}

## The formula and data become a matrix of variables (input_design.R), and
## test_data is read through the same design.
learn_curves.formula <- function(formula, data, test_data, score, ...,
                                 subset, na.action) {
    parts <- formulaDesign(formula, if (!missing(data)) data,
                           if (!missing(subset)) substitute(subset),
                           if (!missing(na.action)) na.action)
    if (missing(test_data))
        argError("test_data", "is missing: give the test samples as a data ",
                 "frame with the variables and the labels of the formula")
    xtest <- designMatrix(parts$design, test_data, "test_data")
    ytest <- testResponse(formula, test_data)
    asked <- namedSettings(list(...), curvesDefaults)
    if (missing(score))
        argError("score", "is missing")
    d <- prepareTraining(parts$x, parts$y, "data", "the response of formula")
    fit <- curvesOnTest(d, xtest, ytest, score, asked,
                        c("test_data", "the response in test_data"))
    formulaFit(fit, parts, namedCall(match.call(), "learn_curves"))
}

## The labels of the test samples, read from test_data alone: a variable of
## the left side found elsewhere would be the training labels.
testResponse <- function(formula, test_data) {
    absent <- setdiff(all.vars(formula[[2L]]), names(test_data))
    if (length(absent))
        argError("test_data", "lacks the labels: the formula takes them from ",
                 paste(absent, collapse = ", "), ", which test_data does not ",
                 "hold")
    eval(formula[[2L]], test_data, environment(formula))
}

## The settings of learn_curves() and their defaults, read from its
## argument list (after the data, the test data, the score and the dots)
## once, when the package is built: the formula method and
## select_variables() take the same settings by name.
curvesDefaults <- lapply(as.list(formals(learn_curves.default))[-(1:6)],
                         eval)


## The run of both methods once the training data are checked: the score
## and the test set checked against them, the settings worked out, and the
## warning when every tree would see the same variables.  The result shows
## the score as it was passed (see alignScore()).
curvesOnTest <- function(d, xtest, ytest, score, asked,
                         testArgs = c("xtest", "ytest")) {
    score <- alignScore(score, d$vars)
    test <- prepareTest(xtest, ytest, d, levels(d$y), testArgs)
    s <- curvesSettings(d, test, askCurves(asked))
    warnSameTrees(s$trees, s$vars_per_tree, s$top_count)
    fit <- curvesFit(d, test, score$values, s)
    fit$score <- score$shown
    fit$score_type <- score$type
    fit
}

## The score as the run uses it (`values`: finite, one per training
## column) and as the result shows it (`shown`), with what it was
## (`type`).  A numeric score is matched by name when it has names, else
## by position; a character vector is a ranking, best first, which the run
## reads as the scores p, ..., 1; a quill_weights fit ranks as its views
## show it (its weights, or p, ..., 1 along its ranking) and is shown with
## its own values.
alignScore <- function(score, vars) {
    if (inherits(score, "quill_weights")) {
        validateWeights(score, "score")
        at <- matchNames(names(score$weights), vars, "score")
        return(list(values = curveScore(score)[at],
                    shown = rankingValues(score)[at],
                    type = scoreType(score)))
    }
    if (is.character(score))
        return(rankingScore(score, vars))
    if (!is.numeric(score))
        argError("score", "must be a numeric vector of one score per ",
                 "variable, the variable names best first, or a ",
                 "quill_weights fit")
    nm <- names(score)
    if (!is.null(nm)) {
        score <- score[matchNames(nm, vars, "score")]
    } else if (length(score) != length(vars)) {
        argError("score", "has ", length(score), " entries but x has ",
                 length(vars), " columns")
    }
    if (any(!is.finite(score)))
        argError("score", "must not contain NA, NaN or Inf values (",
                 paste(firstOf(vars[!is.finite(score)], 5L), collapse = ", "),
                 if (sum(!is.finite(score)) > 5L) ", ...", ")")
    values <- stats::setNames(as.double(score), vars)
    list(values = values, shown = values, type = "numeric")
}

## A ranking: every variable named once, best first.
rankingScore <- function(ranking, vars) {
    rank <- matchNames(ranking, vars, "score")
    values <- stats::setNames(as.double(length(vars) - rank + 1L), vars)
    list(values = values, shown = values, type = "ranking")
}

## Where each of the names `given` (of a score or a ranking) sits among
## `vars`, which they must name once each.
matchNames <- function(given, vars, arg) {
    bad <- list(
        "names a variable more than once: " = unique(given[duplicated(given)]),
        "has entries without a name" = if (anyNA(given) || !all(nzchar(given))) "",
        "names variables that x does not have: " = setdiff(given, vars),
        "has no entry for the variables " = setdiff(vars, given))
    for (what in names(bad)) {
        found <- bad[[what]]
        if (length(found))
            argError(arg, what, paste(firstOf(found, 5L), collapse = ", "),
                     if (length(found) > 5L) ", ...")
    }
    match(vars, given)
}

## Checks the test set against the training data and codes its labels with
## the training classes.  The test matrix is read in place (data read where
## they are give their source, and no matrix); `columns` maps
## every training variable to its test column when they were matched by
## name in another order.
prepareTest <- function(xtest, ytest, train, classes,
                        args = c("xtest", "ytest")) {
    vars <- train$vars
    t <- asDataMatrix(oneSampleRow(xtest, vars, args[1L]), args[1L],
                      train[["memory"]])
    scanColumns(t, args[1L])
    columns <- NULL
    if (train$hadNames && t$hadNames) {
        missingVars <- setdiff(vars, t$vars)
        extraVars <- setdiff(t$vars, vars)
        if (length(missingVars) || length(extraVars))
            argError(args[1L], "must have the columns of x",
                     if (length(missingVars))
                         paste0("; missing: ", paste(firstOf(missingVars,
                                5L), collapse = ", ")),
                     if (length(extraVars))
                         paste0("; not in x: ", paste(firstOf(extraVars,
                                5L), collapse = ", ")))
        columns <- match(vars, t$vars)
        if (identical(columns, seq_along(vars))) columns <- NULL
    } else if (dataColumnCount(t) != length(vars)) {
        argError(args[1L], "has ", dataColumnCount(t), " columns but x has ",
                 length(vars))
    }
    if (dataRows(t) < 1L)
        argError(args[1L], "needs at least one sample")
    t <- mappedFactors(t, train$factors, vars, columns, args[1L])
    y <- codeTestLabels(ytest, classes, args[2L], dataRows(t), args[1L])
    list(x = t$x, source = t$source, rows = t$rows, columns = columns, y = y,
         n = dataRows(t))
}

## With vars_per_tree >= top_count every tree takes the best vars_per_tree
## variables of the score (the native routine draws lists only when
## top_count is larger), so all trees see the same variables and samples.
warnSameTrees <- function(trees, vars_per_tree, top_count) {
    if (trees > 1L && vars_per_tree >= top_count)
        warning("vars_per_tree (", vars_per_tree, ") is not below top_count (",
                top_count, "): every tree is grown on the best ",
                vars_per_tree, " variables of the score, so all ", trees,
                " trees are the same but for random tie-breaks; make ",
                "vars_per_tree smaller than top_count to draw a list per tree",
                call. = FALSE)
}
