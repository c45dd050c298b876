## Printing, summaries and data frames of quill_curves.

print.quill_curves <- function(x, top = 10, ...) {
    validateCurves(x)
    tv <- topTable(x$ranking, x$score, top, "score", arg = "top")
    s <- x$settings
    cat("quill error curves on a fixed ranking\n")
    cat(sprintf("  %d training and %d test samples, %d variables, %d classes (%s)\n",
                x$dims[["samples"]], x$dims[["test_samples"]],
                x$dims[["variables"]], length(x$classes),
                paste(x$classes, collapse = ", ")))
    cat(listText(s), "\n", sep = "")
    te <- x$test_error
    cat(sprintf("  test error: %.4f after %d trees (lowest %.4f after %d)\n",
                te[length(te)], length(te), min(te), which.min(te)))
    cat(sprintf("  training error: %.4f after %d trees\n",
                x$train_error[length(x$train_error)], length(x$train_error)))
    printTop(tv, "Top %d variables of the score:\n")
    invisible(x)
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
    cat("Test set, observed against forest class:\n")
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
    topTable(validateCurves(object)$ranking, object$score, k, "score")

head.quill_curves <- function(x, n = 6L, ...)
    top_variables.quill_curves(x, headCount(n, length(validateCurves(x)$ranking)))
