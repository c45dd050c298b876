## Printing, summaries and data frames of quill_curves.

print.quill_curves <- function(x, top = 10, ...) {
    validateCurves(x)
    tv <- curvesTop(x, top, "top")
    s <- x$settings
    cat("quill error curves on a fixed ranking\n")
    if (isTRUE(x$test_is_training))
        sayLines(sprintf("  %d training samples, measured as the test set too; %d variables, %d classes (%s)",
                         x$dims[["samples"]], x$dims[["variables"]],
                         length(x$classes), paste(x$classes, collapse = ", ")))
    else
        sayLines(sprintf("  %d training and %d test samples, %d variables, %d classes (%s)",
                         x$dims[["samples"]], x$dims[["test_samples"]],
                         x$dims[["variables"]], length(x$classes),
                         paste(x$classes, collapse = ", ")))
    sayLines(c(listText(s), paste0("  ranked by ", curvesScoreText(x)),
               errorLines(x)))
    printTop(tv, "Top %d variables:\n")
    invisible(x)
}

## The errors after the last tree and the lowest test error.  A test error
## comes with its binomial standard error, sqrt(e (1 - e) / n) on n test
## samples (n the effective number (sum w)^2 / sum w^2 of samples of
## weights w for a class-weighted error); the lowest of the curve is a
## minimum over the trees, so it is optimistic.  The training error is
## measured on the samples the trees grew on: it estimates nothing.
errorLines <- function(x) {
    te <- x$test_error
    tr <- x$train_error
    what <- if (isTRUE(x$settings$class_weighted)) "class-weighted error"
            else "error"
    trained <- sprintf("  training %s after %d trees: %.4f (on the samples the trees grew on)",
                       what, length(tr), tr[length(tr)])
    if (isTRUE(x$test_is_training))
        return(trained)
    n <- effectiveSamples(x$settings, x$test_labels)
    low <- which.min(te)
    c(sprintf("  test %s after %d trees: %.4f (binomial se %.4f, %s test samples)",
              what, length(te), te[length(te)], binomialSE(te[length(te)], n),
              format(signif(n, 3))),
      sprintf("  lowest test %s: %.4f (se %.4f) after %d tree%s (optimistic: a minimum)",
              what, te[low], binomialSE(te[low], n), low,
              if (low == 1L) "" else "s"),
      trained)
}

binomialSE <- function(e, n) sqrt(e * (1 - e) / n)

## The number of samples an error counts: all of them, or for a
## class-weighted error the effective number of its weights.
effectiveSamples <- function(settings, labels) {
    if (!isTRUE(settings$class_weighted) || is.null(settings$class_weights))
        return(length(labels))
    w <- settings$class_weights[as.integer(labels)]
    sum(w)^2 / sum(w^2)
}

## What ranked the variables the trees were grown on.
curvesScoreType <- function(object)
    if (is.null(object$score_type)) "numeric" else object$score_type

curvesScoreText <- function(object)
    switch(curvesScoreType(object),
           numeric = "the score given",
           ranking = "the ranking given (variable names, best first)",
           weights = "the weights of a quill_weights fit",
           gini = "the Gini score of a quill_weights fit",
           error = "the error score of a quill_weights fit")

## The best variables with the values that ranked them; a ranking given as
## names has no values beside its ranks.
curvesTop <- function(object, k, arg = "k") {
    type <- curvesScoreType(object)
    column <- switch(type, weights = "weight", ranking = NULL, "score")
    topTable(object$ranking, object$score, k, column, arg = arg)
}

## Which variables the trees were grown on: the native routine draws a list
## per tree only when top_count is larger than vars_per_tree.
listText <- function(s) {
    if (s$vars_per_tree < s$top_count)
        sprintf("  %d trees, each on %d variables drawn from the best %d of the score",
                s$trees, s$vars_per_tree, s$top_count)
    else
        sprintf("  %d tree%s, each on the best %d variables of the score (vars_per_tree %d >= top_count %d: one list for all)",
                s$trees, if (s$trees == 1L) "" else "s", s$vars_per_tree,
                s$vars_per_tree, s$top_count)
}

summary.quill_curves <- function(object, ...) {
    validateCurves(object)
    structure(list(object = object,
                   confusion = table(observed = object$test_labels,
                                     predicted = object$test_class)),
              class = "summary.quill_curves")
}

print.summary.quill_curves <- function(x, ...) {
    print(x$object, top = x$object$settings$top_count)
    nt <- x$object$node_counts
    cat(sprintf("  nodes per tree: %s (min / median / max)\n",
                paste(c(min(nt), stats::median(nt), max(nt)),
                      collapse = " / ")))
    cat(if (isTRUE(x$object$test_is_training))
            "Training samples, observed against forest class:\n"
        else "Test set, observed against forest class:\n")
    print(x$confusion)
    invisible(x)
}

as.data.frame.quill_curves <- function(x, row.names = NULL, optional = FALSE,
                                       ...) {
    validateCurves(x)
    data.frame(trees = seq_along(x$test_error), test_error = x$test_error,
               train_error = x$train_error, nodes = x$node_counts,
               row.names = row.names)
}

top_variables.quill_curves <- function(object, k = 10, ...)
    curvesTop(validateCurves(object), k)

head.quill_curves <- function(x, n = 6L, ...)
    top_variables.quill_curves(x, headCount(n, length(validateCurves(x)$ranking)))
