## The check of a quill_curves object (the conventions of
## weights_validate.R).

## The parts of a quill_curves object that its methods read.
validateCurves <- function(object) {
    score <- object$score
    ## a fit's Gini or error score has no value beyond what it zoomed in on
    holes <- if (curvesScoreType(object) %in% c("gini", "error")) is.na(score)
             else FALSE
    if (!is.numeric(score) || !length(score) || is.null(names(score)) ||
        any(!is.finite(score) & !holes) || all(holes))
        malformed("score", "must be a named numeric vector of finite values")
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
        if (!is.numeric(errors[[name]]) || length(errors[[name]]) != s$trees ||
            !all(is.finite(errors[[name]]) & errors[[name]] >= 0 &
                 errors[[name]] <= 1))
            malformed(name, "must hold one error between 0 and 1 per tree (",
                      s$trees, ")")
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
