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
    fit$call <- curvesCall(match.call())
    fit
}

curvesCall <- function(call) {
    call[[1L]] <- as.name("learn_curves")
    call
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
    for (arg in c("xtest", "ytest", "score"))
        if (eval(call("missing", as.name(arg))))
            argError(arg, "is missing")
    d <- prepareTraining(x, y, xArg, yArg)
    n <- d$n; p <- d$p; K <- d$K
    vars <- d$vars
    classes <- levels(d$y)
    sizes <- tabulate(as.integer(d$y), K)

    score <- alignScore(score, vars)
    test <- prepareTest(xtest, ytest, d, classes, testArgs)

    trees <- checkCount(trees, "trees", min = 1L)
    top_count <- if (is.null(top_count)) min(20L, p) else top_count
    top_count <- checkCount(top_count, "top_count", min = 1L, max = p)
    vars_per_tree <- if (is.null(vars_per_tree))
                         max(1L, floor(sqrt(top_count))) else vars_per_tree
    vars_per_tree <- checkCount(vars_per_tree, "vars_per_tree", min = 1L,
                                max = p)
    warnSameTrees(trees, vars_per_tree, top_count)
    node_capacity <- checkCapacity(node_capacity, n)
    class_weighted <- checkFlag(class_weighted, "class_weighted")
    keep_forest <- checkFlag(keep_forest, "keep_forest")
    rng <- checkChoice(rng, "rng")
    threads <- checkThreads(threads, rng)

    if (identical(class_prior, "balanced")) {
        class_prior <- 1 / sizes
    } else {
        class_prior <- perClass(class_prior, "class_prior", classes, 1)
        if (any(class_prior < 0))
            argError("class_prior", "must not be negative")
        if (!any(class_prior > 0))
            argError("class_prior", "must be positive for some class")
    }
    vote_divisor <- perClass(vote_divisor, "vote_divisor", classes, 1)
    if (any(vote_divisor <= 0))
        argError("vote_divisor", "must be positive")
    class_weights <- perClass(class_weights, "class_weights", classes,
                              1 / (K * sizes))
    if (any(class_weights < 0))
        argError("class_weights", "must not be negative")

    nt <- test$n
    checkLength(as.double(max(n, nt)) * K, "vote matrix")
    checkLength(2 * as.double(node_capacity) * if (keep_forest) trees else 1,
                "tree record")
    settings <- list(trees = trees, top_count = top_count,
                     vars_per_tree = vars_per_tree,
                     node_capacity = node_capacity,
                     class_weighted = class_weighted, keep_forest = keep_forest,
                     threads = threads, sequential_rng = rng == "sequential")
    res <- .Call(quill_learn_curves, d$x, as.integer(d$y), test$x,
                 as.integer(test$y), test$columns, K, score, class_prior,
                 vote_divisor, class_weights, settings)

    votes <- function(v, rows, names)
        matrix(v, nrow = rows, ncol = K, byrow = TRUE,
               dimnames = list(names, classes))
    asClass <- function(v) factor(classes[v], levels = classes)
    treeIds <- if (keep_forest) seq_len(trees) else trees
    counts <- res$node_counts[treeIds]
    node <- sequence(counts)
    slot <- rep.int((seq_along(treeIds) - 1L) * node_capacity, counts) + node
    record <- treeFrame(rep.int(treeIds, counts), node, slot, res$node_state,
                        res$split_var, res$child_node, res$terminal_class,
                        res$split_value, vars, classes)
    lastRows <- record$tree == trees

    structure(list(
        test_error = res$test_error,
        train_error = res$train_error,
        node_counts = res$node_counts,
        test_votes = votes(res$test_votes, nt, test$rows),
        train_votes = votes(res$train_votes, n, d$rows),
        test_class = asClass(res$test_class),
        train_class = asClass(res$train_class),
        test_labels = test$y,
        train_labels = d$y,
        last_tree = `rownames<-`(record[lastRows, , drop = FALSE], NULL),
        forest = if (keep_forest) record,
        score = score,
        ranking = vars[nativeRanking(score)],
        classes = classes,
        dims = c(samples = n, variables = p, test_samples = nt),
        settings = list(trees = trees, top_count = top_count,
                        vars_per_tree = vars_per_tree,
                        class_prior = stats::setNames(class_prior, classes),
                        vote_divisor = stats::setNames(vote_divisor, classes),
                        class_weighted = class_weighted,
                        class_weights = stats::setNames(class_weights,
                                                        classes),
                        node_capacity = node_capacity,
                        keep_forest = keep_forest, threads = threads,
                        rng = rng),
        call = NULL), class = "quill_curves")
}

## Lines the score up with the training columns: by name when the score is
## named, otherwise by position.
alignScore <- function(score, vars) {
    if (inherits(score, "quill_weights"))
        score <- curveScore(score)
    if (!is.numeric(score))
        argError("score", "must be a numeric vector or a quill_weights object")
    if (any(!is.finite(score)))
        argError("score", "must not contain NA, NaN or Inf values")
    nm <- names(score)
    if (!is.null(nm)) {
        missingVars <- setdiff(vars, nm)
        if (length(missingVars))
            argError("score", "has no entry for the variables ",
                     paste(firstOf(missingVars, 5L), collapse = ", "),
                     if (length(missingVars) > 5L) ", ...")
        extraVars <- setdiff(nm, vars)
        if (length(extraVars))
            argError("score", "names variables that x does not have: ",
                     paste(firstOf(extraVars, 5L), collapse = ", "),
                     if (length(extraVars) > 5L) ", ...")
        if (anyDuplicated(nm))
            argError("score", "names a variable more than once")
        score <- score[vars]
    } else if (length(score) != length(vars)) {
        argError("score", "has ", length(score), " entries but x has ",
                 length(vars), " columns")
    }
    stats::setNames(as.double(score), vars)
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

## learn_weights() and learn_curves() name every setting in full.
refuseUnknownArguments <- function(...) {
    extra <- list(...)
    if (length(extra))
        stop("unknown argument", if (length(extra) > 1L) "s", ": ",
             paste(if (is.null(names(extra))) "(unnamed)"
                   else ifelse(nzchar(names(extra)), names(extra), "(unnamed)"),
                   collapse = ", "),
             "; settings must be named in full", call. = FALSE)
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
