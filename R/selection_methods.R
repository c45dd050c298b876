## Printing, summaries, plots, data frames and predictions for the result
## of select_variables().

chosenCount <- function(object) object$top_count[[object$rule]]

variables <- function(k) sprintf("%d variable%s", k, if (k == 1L) "" else "s")

## The selected variables (or the best `top` of them) with their selection
## frequency and their weight and rank on all samples.
selectedTable <- function(object, top = length(object$selected)) {
    top <- min(checkCount(top, "top", min = 0L), length(object$selected))
    vars <- firstOf(object$selected, top)
    data.frame(variable = vars, frequency = unname(object$frequency[vars]),
               weight = unname(object$weights$weights[vars]),
               rank = match(vars, object$ranking), stringsAsFactors = FALSE)
}

headerSelection <- function(object) {
    s <- object$settings
    cat("quill variable selection\n")
    cat(sprintf("  %d samples, %d variables, %d classes (%s)\n",
                object$dims[["samples"]], object$dims[["variables"]],
                length(object$classes),
                paste(object$classes, collapse = ", ")))
    cat(sprintf("  %d-fold cross-validation, %d repeat%s (%d folds), %d top counts from %d to %d\n",
                s$folds, s$repeats, if (s$repeats == 1L) "" else "s",
                nrow(object$fold_error), length(s$top_counts),
                min(s$top_counts), max(s$top_counts)))
    cv <- object$cv_error
    at <- function(k) cv[cv$top_count == k, ]
    lo <- at(object$top_count[["min"]])
    se <- at(object$top_count[["one_se"]])
    cat(sprintf("  lowest cross-validated error: %.4f (se %.4f) with %s\n",
                lo$error, lo$se, variables(lo$top_count)))
    cat(sprintf("  within one standard error:    %.4f (se %.4f) with %s\n",
                se$error, se$se, variables(se$top_count)))
    k <- chosenCount(object)
    cat(sprintf("  rule \"%s\": the best %s of each fold count as chosen there\n",
                object$rule, variables(k)))
    cat(sprintf("  (by chance alone a variable would be chosen in %.0f%% of the folds);\n",
                100 * k / object$dims[["variables"]]))
    cat(sprintf("  %s chosen in at least %s%% of the folds selected\n",
                variables(length(object$selected)),
                format(100 * s$min_frequency)))
}

print.quill_selection <- function(x, top = 10, ...) {
    validateSelection(x)
    headerSelection(x)
    st <- selectedTable(x, top)
    cat(sprintf("Selected variables%s:\n",
                if (nrow(st) < length(x$selected))
                    sprintf(" (first %d of %d)", nrow(st), length(x$selected))
                else ""))
    print(st, row.names = FALSE, digits = 4)
    invisible(x)
}

summary.quill_selection <- function(object, ...) {
    validateSelection(object)
    structure(list(object = object, cv_error = object$cv_error,
                   selected = selectedTable(object)),
              class = "summary.quill_selection")
}

print.summary.quill_selection <- function(x, ...) {
    headerSelection(x$object)
    cat("Cross-validated error per top count:\n")
    cv <- x$cv_error
    mark <- ifelse(cv$top_count == x$object$top_count[["min"]], "lowest", "")
    mark[cv$top_count == x$object$top_count[["one_se"]]] <-
        paste(mark[cv$top_count == x$object$top_count[["one_se"]]],
              "one se")
    print(data.frame(cv, chosen = trimws(mark)), row.names = FALSE,
          digits = 4)
    forest <- x$object$forest
    if (!is.null(forest))
        cat(sprintf("Final forest: %d trees on the %d selected variables, training error %.4f\n",
                    length(forest$train_error), length(x$object$selected),
                    forest$train_error[length(forest$train_error)]))
    cat("Selected variables:\n")
    print(x$selected, row.names = FALSE, digits = 4)
    invisible(x)
}

## One row per variable, in the order of the selection frequency.
as.data.frame.quill_selection <- function(x, row.names = NULL,
                                          optional = FALSE, ...) {
    validateSelection(x)
    vars <- names(x$frequency)
    data.frame(variable = vars, frequency = unname(x$frequency),
               selected = vars %in% x$selected,
               weight = unname(x$weights$weights[vars]),
               rank = match(vars, x$ranking), row.names = row.names,
               stringsAsFactors = FALSE)
}

plot.quill_selection <- function(x, top = 20, which = 1:2, ...) {
    validateSelection(x)
    which <- unique(which)
    if (!is.numeric(which) || !length(which) || !all(which %in% 1:2))
        argError("which", "must name plots 1 (error) and/or 2 (frequencies)")
    top <- checkCount(top, "top", min = 1L)
    if (length(which) == 2L) {
        op <- graphics::par(mfrow = c(1L, 2L))
        on.exit(graphics::par(op))
    }
    if (1 %in% which)
        plotSelectionError(x, ...)
    if (2 %in% which)
        plotSelectionFrequency(x, top, ...)
    invisible(x)
}

## Mean error against the top count (log scale) with bars of one standard
## error; dashed: the lowest error, dotted: the one-standard-error count.
plotSelectionError <- function(x, ...) {
    cv <- x$cv_error
    lo <- pmax(0, cv$error - cv$se)
    hi <- cv$error + cv$se
    graphics::plot(cv$top_count, cv$error, type = "b", pch = 20,
                   log = if (nrow(cv) > 1L) "x" else "",
                   ylim = range(0, lo, hi), xlab = "top count",
                   ylab = "cross-validated error",
                   main = "Error against the number of variables", ...)
    ok <- hi > lo
    if (any(ok))
        graphics::arrows(cv$top_count[ok], lo[ok], cv$top_count[ok], hi[ok],
                         angle = 90, code = 3, length = 0.03)
    graphics::abline(v = x$top_count[["min"]], lty = 2)
    graphics::abline(v = x$top_count[["one_se"]], lty = 3)
}

plotSelectionFrequency <- function(x, top, ...) {
    freq <- x$frequency[seq_len(min(top, length(x$frequency)))]
    chosen <- names(freq) %in% x$selected
    graphics::barplot(rev(freq), names.arg = rev(names(freq)), horiz = TRUE,
                      las = 1, cex.names = 0.7, xlim = c(0, 1),
                      col = rev(ifelse(chosen, "gray30", "gray80")),
                      xlab = "selection frequency",
                      main = sprintf("Top %d variables by frequency",
                                     length(freq)), ...)
    graphics::abline(v = x$settings$min_frequency, lty = 2)
}

## The forest grew on the selected variables only; newdata may hold all the
## variables of the data (matched by name when it has column names, else
## by position) and is cut to the selected ones.
predict.quill_selection <- function(object, newdata,
                                    type = c("class", "votes", "prob"),
                                    ...) {
    refusePredictArguments(...)
    validateSelection(object)
    if (is.null(object$forest))
        argError("object", "holds no forest: it was made with ",
                 "keep_forest = FALSE")
    if (missing(newdata))
        argError("newdata", "is missing: give the samples to classify")
    stats::predict(object$forest, selectedColumns(newdata, object), type = type)
}

## Only the columns are picked here; the values are the forest's to check.
## A data frame for a formula fit is first read through its design, on the
## columns of the selected variables.
selectedColumns <- function(newdata, object) {
    if (!is.null(object$design) && is.data.frame(newdata))
        newdata <- designMatrix(designReading(object$design, object$selected),
                                newdata, "newdata", object$selected)
    if (!is.matrix(newdata) && !is.data.frame(newdata))
        argError("newdata", "must be a matrix or a data frame")
    vars <- names(object$weights$weights)
    if (is.null(colnames(newdata))) {
        if (ncol(newdata) != length(vars))
            argError("newdata", "has ", ncol(newdata), " columns but the ",
                     "data had ", length(vars), " (without column names ",
                     "they are matched by position)")
        colnames(newdata) <- vars
    }
    lacking <- setdiff(object$selected, colnames(newdata))
    if (length(lacking))
        argError("newdata", "lacks selected variables: ",
                 paste(firstOf(lacking, 5L), collapse = ", "),
                 if (length(lacking) > 5L) ", ...")
    newdata[, object$selected, drop = FALSE]
}
