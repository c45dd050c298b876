## Checks of a result object's structure, made once where a method reads
## it: an object changed by hand is refused with a message naming the
## element, rather than answered with base R's errors or a wrong result.

malformed <- function(element, ...)
    argError("object", "its element ", element, " ", ..., " (was the ",
             "object changed after the call that made it?)")

isCount <- function(v) is.numeric(v) && length(v) == 1L && !is.na(v) &&
    v >= 1 && v == trunc(v)

## The parts of a quill_weights object that print(), plot(), predict() and
## the views read.
validateWeights <- function(object) {
    w <- object$weights
    if (!is.numeric(w) || !length(w) || is.null(names(w)) || anyNA(w))
        malformed("weights", "must be a named numeric vector without NA")
    checkRanking(object$ranking, names(w))
    checkClasses(object$classes)
    s <- object$settings
    if (!is.list(s) || !isCount(s$trees) || !isCount(s$top_count) ||
        !isCount(s$vars_per_tree) || !is.logical(s$keep_all_trees))
        malformed("settings", "must hold the run's trees, top_count, ",
                  "vars_per_tree and keep_all_trees")
    if (!is.numeric(object$mean_oob_error))
        malformed("mean_oob_error", "must be a numeric vector")
    if (!isCount(object$iterations_run) || length(object$stopped_at) != 1L)
        malformed("iterations_run", "and stopped_at must be single counts")
    if (!is.numeric(object$dims) || !all(c("samples", "variables") %in% names(object$dims)))
        malformed("dims", "must name the samples and variables")
    invisible(object)
}

## The parts of a quill_curves object that its methods read.
validateCurves <- function(object) {
    score <- object$score
    if (!is.numeric(score) || !length(score) || is.null(names(score)) ||
        anyNA(score))
        malformed("score", "must be a named numeric vector without NA")
    checkRanking(object$ranking, names(score))
    checkClasses(object$classes)
    s <- object$settings
    K <- length(object$classes)
    if (!is.list(s) || !isCount(s$trees) || !isCount(s$top_count) ||
        !isCount(s$vars_per_tree) || !is.numeric(s$vote_divisor) ||
        length(s$vote_divisor) != K || any(!(s$vote_divisor > 0)))
        malformed("settings", "must hold the run's trees, top_count, ",
                  "vars_per_tree and a positive vote_divisor per class")
    errors <- list(test_error = object$test_error,
                   train_error = object$train_error)
    for (name in names(errors))
        if (!is.numeric(errors[[name]]) || length(errors[[name]]) != s$trees)
            malformed(name, "must hold one error per tree (", s$trees, ")")
    votes <- object$test_votes
    if (!is.matrix(votes) || ncol(votes) != K ||
        length(object$test_class) != nrow(votes))
        malformed("test_votes", "must be a samples x classes matrix with a ",
                  "test_class per sample")
    key <- object$vote_key
    if (!is.null(key) && (!is.numeric(key) || length(key) != 2L))
        malformed("vote_key", "must be NULL or two numbers")
    invisible(object)
}

checkRanking <- function(ranking, vars) {
    if (!is.character(ranking) || length(ranking) != length(vars) ||
        anyDuplicated(ranking) || !all(ranking %in% vars))
        malformed("ranking", "must name every variable once")
}

checkClasses <- function(classes) {
    if (!is.character(classes) || length(classes) < 2L || anyNA(classes) ||
        anyDuplicated(classes))
        malformed("classes", "must name two or more classes")
}

## A tree table that predict() can descend: every tree has a root (node 1)
## and numbers its nodes once; a split node names a variable of the fit, a
## value, and two children of its own tree numbered after it (so a descent
## always ends); a terminal node names a class.  `count` trees are expected.
validateForest <- function(forest, element, vars, classes, count) {
    columns <- c("tree", "node", "state", "split_var", "split_value", "left",
                 "right", "class")
    if (!is.data.frame(forest) || !all(columns %in% names(forest)))
        malformed(element, "must be a tree table with the columns ",
                  paste(columns, collapse = ", "))
    if (!nrow(forest))
        malformed(element, "has no trees")
    if (!is.factor(forest$class) || !identical(levels(forest$class), classes))
        malformed(element, "must code its classes with the fit's classes")
    trees <- unique(forest$tree)
    if (length(trees) != count)
        malformed(element, "has ", length(trees), " trees where the fit has ",
                  count)
    key <- paste(forest$tree, forest$node)
    if (anyDuplicated(key) || anyNA(forest$node))
        malformed(element, "numbers a node of a tree twice")
    if (!all(paste(trees, 1L) %in% key))
        malformed(element, "has a tree without a root (node 1)")
    split <- forest$state == "split"
    if (anyNA(split) || !all(forest$state %in% c("split", "terminal")))
        malformed(element, "has a node state other than split or terminal")
    s <- forest[split, , drop = FALSE]
    children <- c(s$left, s$right)
    if (anyNA(match(paste(s$tree, children), key)) ||
        any(children <= s$node))
        malformed(element, "has a split whose children are not nodes of its ",
                  "tree numbered after it")
    if (anyNA(s$split_value) || !all(s$split_var %in% vars))
        malformed(element, "has a split without a value or a variable of ",
                  "the fit")
    if (anyNA(forest$class[!split]))
        malformed(element, "has a terminal node without a class")
    invisible(forest)
}

## The parts of a quill_selection object that its methods read.
validateSelection <- function(object) {
    cv <- object$cv_error
    if (!is.data.frame(cv) || !all(c("top_count", "error", "se") %in% names(cv)) ||
        !nrow(cv))
        malformed("cv_error", "must be a data frame with top_count, error ",
                  "and se per count")
    rule <- object$rule
    if (!is.character(rule) || length(rule) != 1L ||
        !rule %in% names(object$top_count))
        malformed("top_count", "must hold the count of the rule \"",
                  paste(rule, collapse = " "), "\"")
    freq <- object$frequency
    if (!is.numeric(freq) || is.null(names(freq)) || anyNA(freq))
        malformed("frequency", "must be a named numeric vector without NA")
    if (!is.character(object$selected) || !all(object$selected %in% names(freq)))
        malformed("selected", "must name variables of the frequencies")
    chance <- object$no_information
    if (!is.list(chance) || !is.numeric(chance$error) ||
        !is.logical(chance$below) || length(chance$below) != 1L)
        malformed("no_information", "must hold the error of guessing and ",
                  "whether the chosen count's error lies below it")
    dec <- object$decision
    if (!is.null(dec) && (!is.data.frame(dec) ||
        !all(c("variable", "hits", "hit_share", "p_value", "q_value",
               "decision") %in% names(dec)) ||
        !setequal(dec$variable, names(freq))))
        malformed("decision", "must be NULL or a data frame with a row per ",
                  "variable: variable, hits, hit_share, p_value, q_value, ",
                  "decision")
    if (!inherits(object$weights, "quill_weights"))
        malformed("weights", "must be the quill_weights of the final ranking")
    validateWeights(object$weights)
    ## the forest is checked by its own predict() method
    if (!is.list(object$settings) || !is.numeric(object$settings$top_counts))
        malformed("settings", "must hold the grid of top counts")
    invisible(object)
}
