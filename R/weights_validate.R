## Checks of a result object's structure, made once where a method reads
## it: an object changed by hand is refused with a message naming the
## element, rather than answered with base R's errors or a wrong result.
## `arg` names the argument that holds the object.

malformed <- function(element, ..., arg = "object")
    argError(arg, "its element ", element, " ", ..., " (was the ",
             "object changed after the call that made it?)")

isCount <- function(v) is.numeric(v) && length(v) == 1L && !is.na(v) &&
    v >= 1 && v == trunc(v)

## The parts of a quill_weights object that print(), plot(), predict(),
## the views and learn_curves(score = fit) read.
validateWeights <- function(object, arg = "object") {
    w <- object$weights
    if (!is.numeric(w) || !length(w) || is.null(names(w)) || anyNA(w))
        malformed("weights", "must be a named numeric vector without NA",
                  arg = arg)
    checkRanking(object$ranking, names(w), arg)
    if (scoreType(object) != "weights")
        checkScoreValues(object$score, names(w), arg)
    checkRankingOrder(object$ranking, rankingValues(object),
                      scoreColumn(object), arg)
    checkClasses(object$classes, arg)
    s <- object$settings
    if (!is.list(s) || !isCount(s$trees) || !isCount(s$check_size) ||
        !isCount(s$vars_per_tree) || !is.logical(s$keep_all_trees))
        malformed("settings", "must hold the run's trees, check_size, ",
                  "vars_per_tree and keep_all_trees", arg = arg)
    if (!isCount(object$iterations_run) || length(object$stopped_at) != 1L)
        malformed("iterations_run", "and stopped_at must be single counts",
                  arg = arg)
    err <- object$mean_oob_error
    if (!is.numeric(err) || length(err) != object$iterations_run ||
        any(!is.finite(err)))
        malformed("mean_oob_error", "must hold a finite error per iteration ",
                  "run (", object$iterations_run, ")", arg = arg)
    if (!is.numeric(object$dims) || !all(c("samples", "variables") %in% names(object$dims)))
        malformed("dims", "must name the samples and variables", arg = arg)
    invisible(object)
}

checkRanking <- function(ranking, vars, arg = "object") {
    if (!is.character(ranking) || length(ranking) != length(vars) ||
        anyDuplicated(ranking) || !all(ranking %in% vars))
        malformed("ranking", "must name every variable once", arg = arg)
}

## A score other than the weights: one number per variable, NA for those
## that only the screen saw or that were left out.
checkScoreValues <- function(score, vars, arg) {
    if (!is.numeric(score) || !identical(names(score), vars) ||
        any(is.nan(score) | is.infinite(score)) || all(is.na(score)))
        malformed("score", "must be a numeric vector named as the weights, ",
                  "finite or NA", arg = arg)
}

## The ranking orders the values that ranked, largest first (ties in any
## order), and puts the variables without a value last.
checkRankingOrder <- function(ranking, values, what, arg) {
    v <- unname(values[ranking])
    scored <- !is.na(v)
    k <- sum(scored)
    if (!all(scored[seq_len(k)]) || any(diff(v[seq_len(k)]) > 0))
        malformed("ranking", "must order the variables by decreasing ",
                  what, arg = arg)
}

checkClasses <- function(classes, arg = "object") {
    if (!is.character(classes) || length(classes) < 2L || anyNA(classes) ||
        anyDuplicated(classes))
        malformed("classes", "must name two or more classes", arg = arg)
}
