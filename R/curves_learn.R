learn_curves <- function(x, ...) UseMethod("learn_curves")

learn_curves.default <- function(x, y, xtest, ytest, score, ..., trees = 100,
                                 top_count = NULL, vars_per_tree = NULL,
                                 class_prior = NULL, vote_divisor = NULL,
                                 class_weighted = FALSE, class_weights = NULL,
                                 node_capacity = NULL, keep_forest = FALSE,
                                 threads = NULL,
                                 rng = c("streams", "sequential")) {
    fit <- learnCurvesFit(x, y, xtest, ytest, score, trees = trees,
                          top_count = top_count, vars_per_tree = vars_per_tree,
                          class_prior = class_prior,
                          vote_divisor = vote_divisor,
                          class_weighted = class_weighted,
                          class_weights = class_weights,
                          node_capacity = node_capacity,
                          keep_forest = keep_forest, threads = threads,
                          rng = rng, ...)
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
    fit <- learnCurvesFit(parts$x, parts$y, xtest, ytest, score, ...,
                          xArg = "data", yArg = "the response of formula",
                          testArgs = c("test_data",
                                       "the response in test_data"))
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

## The dots come before the settings so that a misspelt or abbreviated
## setting is reported rather than partially matched to another one.
learnCurvesFit <- function(x, y, xtest, ytest, score, ..., trees = 100,
                           top_count = NULL, vars_per_tree = NULL,
                           class_prior = NULL, vote_divisor = NULL,
                           class_weighted = FALSE, class_weights = NULL,
                           node_capacity = NULL, keep_forest = FALSE,
                           threads = NULL, rng = c("streams", "sequential"),
                           xArg = "x", yArg = "y",
                           testArgs = c("xtest", "ytest")) {
    refuseUnknownArguments(...)
    for (arg in c("x", "y", "xtest", "ytest", "score"))
        if (eval(call("missing", as.name(arg))))
            argError(arg, "is missing")
    d <- prepareTraining(x, y, xArg, yArg)
    score <- alignScore(score, d$vars)
    test <- prepareTest(xtest, ytest, d, levels(d$y), testArgs)
    s <- curveSettings(d, trees, top_count, vars_per_tree, node_capacity)
    s <- c(s, classSettings(d, test, class_prior, vote_divisor, class_weights))
    s$class_weighted <- checkFlag(class_weighted, "class_weighted")
    s$keep_forest <- checkFlag(keep_forest, "keep_forest")
    s$rng <- checkChoice(rng, "rng")
    s$threads <- checkThreads(threads, s$rng)
    checkCurveRecords(d, test, s)

    res <- .Call(quill_learn_curves, d$x, as.integer(d$y), test$x,
                 as.integer(test$y), test$columns, d$K, score$values,
                 unname(s$class_prior), unname(s$vote_divisor),
                 unname(s$class_weights),
                 c(s[c("trees", "top_count", "vars_per_tree", "node_capacity",
                       "class_weighted", "keep_forest", "threads")],
                   sequential_rng = s$rng == "sequential"))
    curvesResult(res, d, test, score, s)
}

## The tree settings of a run on d, defaults filled in.
curveSettings <- function(d, trees, top_count, vars_per_tree, node_capacity) {
    trees <- checkCount(trees, "trees", min = 1L)
    top_count <- if (is.null(top_count)) min(20L, d$p) else top_count
    top_count <- checkCount(top_count, "top_count", min = 1L, max = d$p)
    vars_per_tree <- if (is.null(vars_per_tree))
                         max(1L, floor(sqrt(top_count))) else vars_per_tree
    vars_per_tree <- checkCount(vars_per_tree, "vars_per_tree", min = 1L,
                                max = d$p)
    warnSameTrees(trees, vars_per_tree, top_count)
    list(trees = trees, top_count = top_count, vars_per_tree = vars_per_tree,
         node_capacity = checkCapacity(node_capacity, d$n))
}

## The per-class settings, named by the classes.
classSettings <- function(d, test, class_prior, vote_divisor, class_weights) {
    classes <- levels(d$y)
    sizes <- tabulate(as.integer(d$y), d$K)
    prior <- classPrior(class_prior, classes, sizes)
    divisor <- perClass(vote_divisor, "vote_divisor", classes, 1)
    if (any(divisor <= 0))
        argError("vote_divisor", "must be positive")
    weights <- perClass(class_weights, "class_weights", classes,
                        1 / (d$K * sizes))
    checkClassWeights(weights, list(d$y, test$y))
    lapply(list(class_prior = prior, vote_divisor = divisor,
                class_weights = weights), stats::setNames, classes)
}

## A sample of class k weighs its prior in the trees' split measure, which
## squares the weight of a node's classes: that square must stay finite.
## The priors are refused rather than scaled, since a split also needs a
## fixed least weight on either side.
classPrior <- function(class_prior, classes, sizes) {
    if (identical(class_prior, "balanced"))
        return(1 / sizes)
    if (is.character(class_prior))
        argError("class_prior", "must be \"balanced\" or a numeric vector ",
                 "of one prior per class, not \"", class_prior[1L], "\"")
    prior <- perClass(class_prior, "class_prior", classes, 1)
    if (any(prior < 0))
        argError("class_prior", "must not be negative")
    if (!any(prior > 0))
        argError("class_prior", "must be positive for some class")
    if (!is.finite(sum(prior * sizes)^2))
        argError("class_prior", "is too large: the split measure squares ",
                 "the weight of the samples (", format(sum(prior * sizes)),
                 "), which overflows; give smaller priors")
    prior
}

## The class-weighted errors divide by the summed weight of the samples of
## the training and of the test set: it must be finite and above 0.
checkClassWeights <- function(weights, labelSets) {
    if (any(weights < 0))
        argError("class_weights", "must not be negative")
    for (labels in labelSets) {
        total <- sum(weights[as.integer(labels)])
        if (!is.finite(total))
            argError("class_weights", "are too large: the summed weight of ",
                     "the samples overflows")
        if (total <= 0)
            argError("class_weights", "give every sample weight 0, so no ",
                     "class-weighted error can be formed")
    }
}

## What the run keeps must fit in R vectors and in the machine's memory.
checkCurveRecords <- function(d, test, s) {
    keptTrees <- if (s$keep_forest) s$trees else 1
    checkLength(as.double(max(d$n, test$n)) * d$K, "vote matrix")
    checkLength(2 * as.double(s$node_capacity) * keptTrees, "tree record")
    checkMemory(curveRecordBytes(s))
}

## The quill_curves object of a run.
curvesResult <- function(res, d, test, score, s) {
    classes <- levels(d$y)
    votes <- function(v, rows, names)
        matrix(v, nrow = rows, ncol = d$K, byrow = TRUE,
               dimnames = list(names, classes))
    asClass <- function(v) factor(classes[v], levels = classes)
    record <- treeTable(res, if (s$keep_forest) seq_len(s$trees) else s$trees,
                        s$node_capacity, d$vars, classes)
    structure(list(
        test_error = res$test_error,
        train_error = res$train_error,
        node_counts = res$node_counts,
        test_votes = votes(res$test_votes, test$n, test$rows),
        train_votes = votes(res$train_votes, d$n, d$rows),
        test_class = asClass(res$test_class),
        train_class = asClass(res$train_class),
        test_labels = test$y,
        train_labels = d$y,
        last_tree = `rownames<-`(record[record$tree == s$trees, , drop = FALSE],
                                 NULL),
        forest = if (s$keep_forest) record,
        vote_key = if (length(res$stream_key)) res$stream_key,
        score = score$shown,
        score_type = score$type,
        ranking = d$vars[nativeRanking(score$values)],
        classes = classes,
        dims = c(samples = d$n, variables = d$p, test_samples = test$n),
        settings = s[c("trees", "top_count", "vars_per_tree", "class_prior",
                       "vote_divisor", "class_weighted", "class_weights",
                       "node_capacity", "keep_forest", "threads", "rng")],
        call = NULL), class = "quill_curves")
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
## the training classes.  The test matrix is read in place; `columns` maps
## every training variable to its test column when they were matched by
## name in another order.
prepareTest <- function(xtest, ytest, train, classes,
                        args = c("xtest", "ytest")) {
    vars <- train$vars
    t <- asDataMatrix(oneSampleRow(xtest, vars, args[1L]), args[1L])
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
    } else if (ncol(t$x) != length(vars)) {
        argError(args[1L], "has ", ncol(t$x), " columns but x has ",
                 length(vars))
    }
    if (nrow(t$x) < 1L)
        argError(args[1L], "needs at least one sample")
    y <- codeTestLabels(ytest, classes, args[2L], nrow(t$x), args[1L])
    list(x = t$x, rows = t$rows, columns = columns, y = y, n = nrow(t$x))
}

## A per-class setting: NULL gives the default, a named vector is matched
## to the classes by name, an unnamed one by position.
perClass <- function(value, arg, classes, default) {
    K <- length(classes)
    if (is.null(value))
        return(rep_len(as.double(default), K))
    if (!is.numeric(value))
        argError(arg, "must be a numeric vector")
    if (any(!is.finite(value)))
        argError(arg, "must not contain NA, NaN or Inf values")
    if (length(value) == 1L)
        return(rep_len(as.double(value), K))
    if (!is.null(names(value))) {
        if (!setequal(names(value), classes) || anyDuplicated(names(value)))
            argError(arg, "must be named by the classes of y: ",
                     paste(classes, collapse = ", "))
        value <- value[classes]
    } else if (length(value) != K) {
        argError(arg, "must have one entry per class (", K, "), not ",
                 length(value))
    }
    as.double(value)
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
