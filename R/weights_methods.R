## Printing, summaries and data frames of quill_weights, and the top table
## that every result class prints.

## Why the run ended, and how much its top set still moved at the last
## checks: the number of the previous check's top variables that were again
## among the top at each of the last (at most) three checks.
stopText <- function(object) {
    s <- object$settings
    counts <- object$stable_counts
    last <- utils::tail(counts[names(counts) != "1"], 3L)
    moved <- if (length(last))
        sprintf("; the last checks kept %s of the top %d",
                paste(last, collapse = ", "), s$check_size) else ""
    if (!is.na(object$stopped_at))
        sprintf("stopped at iteration %d: the top %d variables were the same set at two checks in a row",
                object$stopped_at, s$check_size)
    else if (s$check_period == 0L || s$check_period > s$iterations)
        "ran every iteration (no stability check)"
    else
        sprintf("ran out of iterations before the top %d settled%s",
                s$check_size, moved)
}

headerWeights <- function(object) {
    cat("quill variable weights\n")
    sayLines(sprintf("  %d samples, %d variables, %d classes (%s)",
                     object$dims[["samples"]], object$dims[["variables"]],
                     length(object$classes),
                     paste(object$classes, collapse = ", ")))
    s <- object$settings
    sayLines(sprintf("  %d trees per iteration, %d variables per tree",
                     s$trees, s$vars_per_tree))
    sayLines(sprintf("  iterations: %d of %d, %s", object$iterations_run,
                     s$iterations, stopText(object)))
    sayLines(c(stageText(object), sprintf("  ranked by %s", scoreText(object))))
    ## A weight above 0 only says that a variable's trees were not always
    ## the worst: select_variables() tells how many variables matter.
    leftOut <- length(object$left_out)
    if (learnedWeights(object))
        sayLines(sprintf("  %d of %d variables have a weight above 0%s; select_variables() tells how many matter",
                         sum(object$weights > 0), length(object$weights),
                         if (leftOut)
                             sprintf(" (%d take a single value and were left out)",
                                     leftOut) else ""))
    else if (leftOut)
        sayLines(sprintf("  %d of %d variables take a single value and were left out (ranked last)",
                         leftOut, length(object$weights)))
    ## The error of single small trees, each on a few variables, is far
    ## above a forest's: it tracks the run, not the classifier.
    err <- object$mean_oob_error
    if (length(err) == 1L)
        sayLines(sprintf("  mean out-of-bag error of the single trees: %.4f", err))
    else if (length(err))
        sayLines(sprintf("  mean out-of-bag error of the single trees: %.4f (iteration 1), %.4f (iteration %d)",
                         err[1L], err[length(err)], length(err)))
}

print.quill_weights <- function(x, top = 10, ...) {
    validateWeights(x)
    tw <- topTable(x$ranking, rankingValues(x), top, scoreColumn(x), arg = "top")
    headerWeights(x)
    printTop(tw, "Top %d variables:\n")
    invisible(x)
}

## The top table with the rank first, as it reads best on a console.
printTop <- function(table, title) {
    cat(sprintf(title, nrow(table)))
    if (nrow(table))
        printTable(table, first = c("rank", "variable"))
}

summary.quill_weights <- function(object, top = NULL, ...) {
    validateWeights(object)
    if (is.null(top)) top <- object$settings$check_size
    structure(list(object = object,
                   top = topTable(object$ranking, rankingValues(object), top,
                                  scoreColumn(object), arg = "top"),
                   error = object$mean_oob_error,
                   stopped_at = object$stopped_at),
              class = "summary.quill_weights")
}

print.summary.quill_weights <- function(x, ...) {
    headerWeights(x$object)
    err <- x$error
    if (length(err))
        sayLines(sprintf("  lowest mean out-of-bag error of the single trees: %.4f (iteration %d)",
                         min(err), which.min(err)))
    nt <- x$object$node_counts
    sayLines(c(sprintf("  nodes per tree in the last iteration: %s",
                       paste(signif(unclass(summary(nt)), 3), collapse = " / ")),
               "  (min / 1st quartile / median / mean / 3rd quartile / max)"))
    printTop(x$top, "Top %d variables:\n")
    invisible(x)
}

as.data.frame.quill_weights <- function(x, row.names = NULL, optional = FALSE,
                                        ...) {
    validateWeights(x)
    vars <- names(x$weights)
    out <- data.frame(variable = vars, weight = unname(x$weights),
                      score = unname(rankingValues(x)),
                      rank = match(vars, x$ranking), stringsAsFactors = FALSE)
    if (!learnedWeights(x)) out$weight <- NULL
    if (!is.null(x$statistics))
        out <- cbind(out, `rownames<-`(x$statistics, NULL))
    out <- out[order(out$rank), , drop = FALSE]
    rownames(out) <- row.names
    out
}
