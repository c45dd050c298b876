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
    if (!is.list(s) || !isCount(s$trees) || !isCount(s$check_size) ||
        !isCount(s$vars_per_tree) || !is.logical(s$keep_all_trees))
        malformed("settings", "must hold the run's trees, check_size, ",
                  "vars_per_tree and keep_all_trees")
    if (!is.numeric(object$mean_oob_error))
        malformed("mean_oob_error", "must be a numeric vector")
    if (!isCount(object$iterations_run) || length(object$stopped_at) != 1L)
        malformed("iterations_run", "and stopped_at must be single counts")
    if (!is.numeric(object$dims) || !all(c("samples", "variables") %in% names(object$dims)))
        malformed("dims", "must name the samples and variables")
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
