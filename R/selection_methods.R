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
## equal values keep the order of the frequency.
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
    out$weight <- unname(object$weights$weights[vars])
    out$rank <- match(vars, object$ranking)
    if (!is.null(dec))
        out <- out[order(out$p_value, seq_along(vars)), , drop = FALSE]
    row.names(out) <- NULL
    out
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
    chance <- object$no_information
    cat(sprintf("  guessing the most frequent class: error %.4f; the chosen count's error is %s\n",
                chance$error, if (chance$below) "clearly below it"
                              else "NOT clearly below it"))
    k <- chosenCount(object)
    cat(sprintf("  rule \"%s\": the best %s of each fold count as chosen there\n",
                object$rule, variables(k)))
    cat(sprintf("  (a variable ranked at random would be chosen in %s%% of the folds)\n",
                format(signif(100 * k / object$dims[["variables"]], 2))))
    if (!is.null(object$decision)) {
        n <- table(object$decision$decision)
        candidates <- length(object$confirmation$score)
        cat(sprintf("  shadows: %d permuted copies; a candidate when above all of them in more folds than the shadows' own hits explain\n",
                    s$shadows))
        cat(sprintf("  (%s-adjusted p-value below %s)%s: %d selected, %d tentative, %d rejected\n",
                    s$adjust, format(s$alpha),
                    if (is.null(object$confirmation)) ""
                    else sprintf(", confirmed among %d permuted copies of the %s",
                                 object$confirmation$copies,
                                 if (candidates == 1L) "candidate"
                                 else sprintf("%d candidates", candidates)),
                    n[["selected"]], n[["tentative"]], n[["rejected"]]))
    } else {
        cat(sprintf("  chosen in at least %s%% of the folds: %s\n",
                    format(100 * s$min_frequency),
                    variables(sum(object$frequency >= s$min_frequency -
                                  sqrt(.Machine$double.eps)))))
    }
    cat(sprintf("  %s selected%s\n", variables(length(object$selected)),
                if (!chance$below) " (the variables predict no better than guessing)"
                else ""))
}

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
        print(st, row.names = FALSE, digits = 4)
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
    print(data.frame(cv, chosen = trimws(mark)), row.names = FALSE,
          digits = 4)
    forest <- x$object$forest
    if (!is.null(forest))
        cat(sprintf("Final forest: %d trees on the %d selected variables, training error %.4f\n",
                    length(forest$train_error), length(x$object$selected),
                    forest$train_error[length(forest$train_error)]))
    if (nrow(x$selected)) {
        cat("Selected variables:\n")
        print(x$selected, row.names = FALSE, digits = 4)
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
