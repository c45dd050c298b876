## Printing, summaries and data frames of the result of select_variables().

chosenCount <- function(object) object$top_count[[object$rule]]

variables <- function(k) sprintf("%d variable%s", k, if (k == 1L) "" else "s")

## The selected variables (or the best `top` of them) with their decision,
## confidence and selection frequency, and their weight and rank on all
## samples.
selectedTable <- function(object, top = length(object$selected)) {
    top <- min(checkCount(top, "top", min = 0L), length(object$selected))
    tab <- variableTable(object)
    tab <- tab[match(firstOf(object$selected, top), tab$variable), ,
               drop = FALSE]
    row.names(tab) <- NULL
    tab
}

## One row per variable: with shadows in the order of the confidence
## (smallest p-value first), else in the order of the frequency;
## equal values keep the order of the frequency.  The last columns are the
## value that ranked the variable on all samples (its score, or its
## weight when the weights ranked) and its rank there.
variableTable <- function(object) {
    vars <- names(object$frequency)
    out <- data.frame(variable = vars, stringsAsFactors = FALSE)
    dec <- object$decision
    if (!is.null(dec)) {
        at <- match(vars, dec$variable)
        out$decision <- dec$decision[at]
        out$p_value <- dec$p_value[at]
        out$q_value <- dec$q_value[at]
        out$hit_share <- dec$hit_share[at]
        if (!is.null(object$confirmation)) {
            out$confirm_score <- dec$confirm_score[at]
            out$confirm_link <- dec$confirm_link[at]
        }
    }
    out$frequency <- unname(object$frequency)
    out$selected <- vars %in% object$selected
    fit <- object$weights
    out[[scoreColumn(fit)]] <- unname(rankingValues(fit)[vars])
    out$rank <- match(vars, object$ranking)
    if (!is.null(dec))
        out <- out[order(out$p_value, seq_along(vars)), , drop = FALSE]
    row.names(out) <- NULL
    out
}

headerSelection <- function(object) {
    s <- object$settings
    cat("quill variable selection\n")
    sayLines(sprintf("  %d samples, %d variables, %d classes (%s)",
                     object$dims[["samples"]], object$dims[["variables"]],
                     length(object$classes),
                     paste(object$classes, collapse = ", ")))
    sayLines(sprintf("  %d-fold cross-validation, %d repeat%s (%d folds), %d top counts from %d to %d",
                     s$folds, s$repeats, if (s$repeats == 1L) "" else "s",
                     nrow(object$fold_error), length(s$top_counts),
                     min(s$top_counts), max(s$top_counts)))
    cv <- object$cv_error
    at <- function(k) cv[cv$top_count == k, ]
    lo <- at(object$top_count[["min"]])
    se <- at(object$top_count[["one_se"]])
    sayLines(sprintf("  lowest cross-validated error: %.4f (se %.4f) with %s",
                     lo$error, lo$se, variables(lo$top_count)))
    sayLines(sprintf("  within one standard error:    %.4f (se %.4f) with %s",
                     se$error, se$se, variables(se$top_count)))
    chance <- object$no_information
    sayLines(sprintf("  guessing the most frequent class: error %.4f; the chosen count's error is %s",
                     chance$error, if (chance$below) "clearly below it"
                                   else "NOT clearly below it"))
    k <- chosenCount(object)
    sayLines(sprintf("  rule \"%s\": the best %s of each fold count as chosen there",
                     object$rule, variables(k)))
    sayLines(sprintf("  (a variable ranked at random would be chosen in %s%% of the folds)",
                     format(signif(100 * k / object$dims[["variables"]], 2))))
    if (!is.null(object$decision)) {
        n <- table(object$decision$decision)
        candidates <- length(object$confirmation$score)
        sayLines(sprintf("  shadows: %d permuted copies; a candidate when above all of them in more folds than the shadows' own hits explain",
                         s$shadows))
        sayLines(sprintf("  (%s-adjusted p-value below %s)%s: %d selected, %d tentative, %d rejected",
                         s$adjust, format(s$alpha),
                         if (is.null(object$confirmation)) ""
                         else sprintf(", confirmed among %d permuted copies of the %s",
                                      object$confirmation$copies,
                                      if (candidates == 1L) "candidate"
                                      else sprintf("%d candidates", candidates)),
                         n[["selected"]], n[["tentative"]], n[["rejected"]]))
    } else {
        sayLines(sprintf("  chosen in at least %s%% of the folds: %s",
                         format(100 * s$min_frequency),
                         variables(sum(object$frequency >= s$min_frequency -
                                       sqrt(.Machine$double.eps)))))
    }
    sayLines(sprintf("  %s selected%s", variables(length(object$selected)),
                     if (!chance$below) " (the variables predict no better than guessing)"
                     else ""))
}

## The columns of the selected variables that a narrow console shows
## first, beside the variable.
selectionColumns <- c("decision", "q_value", "hit_share", "frequency", "rank")

print.quill_selection <- function(x, top = 10, ...) {
    validateSelection(x)
    headerSelection(x)
    st <- selectedTable(x, top)
    if (nrow(st)) {
        cat(sprintf("Selected variables%s:\n",
                    if (nrow(st) < length(x$selected))
                        sprintf(" (first %d of %d)", nrow(st),
                                length(x$selected))
                    else ""))
        printTable(st, preferred = selectionColumns)
    }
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
    printTable(data.frame(cv, chosen = trimws(mark)), first = "top_count",
               rest = "cv_error")
    forest <- x$object$forest
    if (!is.null(forest))
        sayLines(c(sprintf("Final forest: %d trees on the %d selected variables",
                           length(forest$train_error), length(x$object$selected)),
                   sprintf("  error on the samples it grew on: %.4f (no estimate of the error; the cross-validated error above is one)",
                           forest$train_error[length(forest$train_error)])))
    if (nrow(x$selected)) {
        cat("Selected variables:\n")
        printTable(x$selected, preferred = selectionColumns)
    }
    invisible(x)
}

## One row per variable, the strongest first (see variableTable).
as.data.frame.quill_selection <- function(x, row.names = NULL,
                                          optional = FALSE, ...) {
    validateSelection(x)
    out <- variableTable(x)
    if (!is.null(row.names)) row.names(out) <- row.names
    out
}

top_variables.quill_selection <- function(object, k = 10, ...) {
    validateSelection(object)
    k <- min(checkCount(k, "k"), length(object$frequency))
    variableTable(object)[seq_len(k), , drop = FALSE]
}

head.quill_selection <- function(x, n = 6L, ...)
    top_variables.quill_selection(x, headCount(n, length(x$frequency)))
