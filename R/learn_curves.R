learn_curves <- function(x, y, xtest, ytest, score, trees = 100,
                         top_count = NULL, vars_per_tree = NULL,
                         class_prior = NULL, vote_divisor = NULL,
                         class_weighted = FALSE, class_weights = NULL,
                         node_capacity = NULL, threads = NULL,
                         rng = c("streams", "sequential")) {
    d <- prepareTraining(x, y)
    n <- d$n; p <- d$p; K <- d$K
    vars <- d$vars
    classes <- levels(d$y)
    sizes <- tabulate(as.integer(d$y), K)

    score <- alignScore(score, vars)
    test <- prepareTest(xtest, ytest, d, classes)

    trees <- checkCount(trees, "trees", min = 1L)
    top_count <- if (is.null(top_count)) min(20L, p) else top_count
    top_count <- checkCount(top_count, "top_count", min = 1L, max = p)
    vars_per_tree <- if (is.null(vars_per_tree))
                         max(1L, floor(sqrt(top_count))) else vars_per_tree
    vars_per_tree <- checkCount(vars_per_tree, "vars_per_tree", min = 1L,
                                max = p)
    node_capacity <- checkCapacity(node_capacity, n)
    class_weighted <- checkFlag(class_weighted, "class_weighted")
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
    checkLength(2 * as.double(node_capacity), "tree record")
    settings <- list(trees = trees, top_count = top_count,
                     vars_per_tree = vars_per_tree,
                     node_capacity = node_capacity,
                     class_weighted = class_weighted, keep_forest = FALSE,
                     threads = threads, sequential_rng = rng == "sequential")
    res <- .Call(quill_learn_curves, d$x, as.integer(d$y), test$x,
                 as.integer(test$y), test$columns, K, score, class_prior,
                 vote_divisor, class_weights, settings)

    votes <- function(v, rows, names)
        matrix(v, nrow = rows, ncol = K, byrow = TRUE,
               dimnames = list(names, classes))
    asClass <- function(v) factor(classes[v], levels = classes)
    count <- res$node_counts[trees]
    nodes <- seq_len(count)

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
        last_tree = treeFrame(rep.int(trees, count), nodes, nodes,
                              res$node_state, res$split_var, res$child_node,
                              res$terminal_class, res$split_value, vars,
                              classes),
        score = score,
        ranking = vars[order(score, decreasing = TRUE)],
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
                        threads = threads, rng = rng),
        call = match.call()), class = "quill_curves")
}

## Lines the score up with the training columns: by name when the score is
## named, otherwise by position.
alignScore <- function(score, vars) {
    if (inherits(score, "quill_weights"))
        score <- score$weights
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
prepareTest <- function(xtest, ytest, train, classes) {
    t <- asDataMatrix(xtest, "xtest")
    scanColumns(t, "xtest")
    vars <- train$vars
    columns <- NULL
    if (train$hadNames && t$hadNames) {
        missingVars <- setdiff(vars, t$vars)
        extraVars <- setdiff(t$vars, vars)
        if (length(missingVars) || length(extraVars))
            argError("xtest", "must have the columns of x",
                     if (length(missingVars))
                         paste0("; missing: ", paste(firstOf(missingVars,
                                5L), collapse = ", ")),
                     if (length(extraVars))
                         paste0("; not in x: ", paste(firstOf(extraVars,
                                5L), collapse = ", ")))
        columns <- match(vars, t$vars)
        if (identical(columns, seq_along(vars))) columns <- NULL
    } else if (ncol(t$x) != length(vars)) {
        argError("xtest", "has ", ncol(t$x), " columns but x has ",
                 length(vars))
    }
    if (nrow(t$x) < 1L)
        argError("xtest", "needs at least one sample")
    if (is.factor(ytest) || is.character(ytest) || is.logical(ytest) ||
        is.numeric(ytest)) {
        if (anyNA(ytest))
            argError("ytest", "must not contain missing labels")
        lab <- as.character(ytest)
    } else {
        argError("ytest", "must be a factor, a character vector or ",
                 "whole-number labels")
    }
    if (length(lab) != nrow(t$x))
        argError("ytest", "has ", length(lab), " labels but xtest has ",
                 nrow(t$x), " rows (one label per sample)")
    unknown <- setdiff(unique(lab), classes)
    if (length(unknown))
        argError("ytest", "has labels that are not classes of y: ",
                 paste(firstOf(unknown, 5L), collapse = ", "))
    list(x = t$x, rows = t$rows, columns = columns,
         y = factor(lab, levels = classes), n = nrow(t$x))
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
