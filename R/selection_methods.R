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

## One row per variable, the one table that print(), summary(),
## as.data.frame(), top_variables() and plot() read: with shadows in the
## order of the evidence (smallest p-value first, then the larger
## statistic), else in the order of the frequency, which also breaks the
## remaining ties.  The last columns are the value that ranked the
## variable on all samples (its score, or its weight when the weights
## ranked) and its rank there.
variableTable <- function(object) {
    vars <- names(object$frequency)
    out <- data.frame(variable = vars, stringsAsFactors = FALSE)
    dec <- object$decision
    if (!is.null(dec)) {
        at <- match(vars, dec$variable)
        for (col in c("decision", "role", "group", "statistic", "p_value",
                      "q_value"))
            out[[col]] <- dec[[col]][at]
        if (!is.null(object$confirmation)) {
            out$confirm_score <- dec$confirm_score[at]
            out$confirm_link <- dec$confirm_link[at]
        }
    }
    out$selected <- vars %in% object$selected
    out$predictive <- vars %in% object$predictive$variables
    out$stability <- unname(object$stability$share[vars])
    out$frequency <- unname(object$frequency)
    fit <- object$weights
    out[[scoreColumn(fit)]] <- unname(rankingValues(fit)[vars])
    out$rank <- match(vars, object$ranking)
    if (!is.null(dec))
        out <- out[order(out$p_value, -out$statistic, seq_along(vars)), ,
                   drop = FALSE]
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
    if (!is.null(object$decision)) decisionLines(object)
    else sayLines(sprintf("  chosen in at least %s%% of the folds: %s",
                          format(100 * s$min_frequency),
                          variables(sum(object$frequency >= s$min_frequency -
                                        sqrt(.Machine$double.eps)))))
    setLines(object)
}

## The shadows, the candidates and what became of them.
decisionLines <- function(object) {
    s <- object$settings
    dec <- object$decision
    candidates <- sum(dec$q_value <= s$alpha)
    sayLines(c(sprintf("  shadows: %d, %s per variable, in %s on all samples",
                       s$shadows,
                       format(signif(s$shadows / object$dims[["variables"]], 3)),
                       if (s$runs == 1L) "1 run" else sprintf("%d runs", s$runs)),
               sprintf("  (no p-value below 1/%d = %s, the resolution of the test)",
                       s$shadows + 1L, format(signif(1 / (s$shadows + 1), 2))),
               sprintf("  %s: %s-adjusted p-value at most %s%s",
                       plural(candidates, "candidate"), s$adjust,
                       format(s$alpha),
                       if (candidates && s$confirm &&
                           is.null(object$confirmation)) ", not confirmed"
                       else "")))
    conf <- object$confirmation
    if (!is.null(conf)) {
        role <- dec$role[dec$decision == "selected"]
        sayLines(sprintf("  among %d permuted copies: %d confirmed, %s, %d tentative",
                         conf$copies, sum(role == "confirmed"),
                         plural(sum(role == "stand-in"), "stand-in"),
                         sum(dec$decision == "tentative")))
    }
}

## The selected set and the predictive set, their errors and stability,
## or why nothing was selected.
setLines <- function(object) {
    n <- length(object$selected)
    if (!n) {
        sayLines(sprintf("  0 variables selected: %s", object$empty_reason))
        return(invisible())
    }
    groups <- if (!is.null(object$decision) &&
                  any(!is.na(object$decision$role)))
        sprintf(" in %s", plural(length(object$predictive$leaders), "group"))
        else ""
    share <- if (is.na(object$false_share)) ""
             else sprintf(", estimated false share %s",
                          format(signif(object$false_share, 2)))
    p <- object$predictive
    sayLines(c(sprintf("  %s selected (all-relevant set)%s%s", variables(n),
                       groups, share),
               sprintf("  predictive set: %s, cross-validated error %.4f (se %.4f)",
                       variables(length(p$variables)), p$error, p$se),
               sprintf("  stability over the folds (Jaccard): selected %.2f, predictive %.2f",
                       object$stability$selected, object$stability$predictive)))
}

plural <- function(k, word) sprintf("%d %s%s", k, word, if (k == 1L) "" else "s")

## The columns of the selected variables that a narrow console shows
## first, beside the variable.
selectionColumns <- c("decision", "role", "group", "q_value", "predictive",
                      "stability", "rank")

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
    } else if (!is.null(x$decision) &&
               any(x$decision$decision == "tentative")) {
        tab <- variableTable(x)
        tab <- tab[tab$decision == "tentative", , drop = FALSE]
        cat(sprintf("Candidates, none selected%s:\n",
                    if (nrow(tab) > top) sprintf(" (first %d of %d)", top,
                                                 nrow(tab)) else ""))
        printTable(firstRows(tab, top), preferred = selectionColumns)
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
    p <- x$object$predictive
    if (!is.null(p)) {
        cat("Predictive set, error per number of leaders:\n")
        lcv <- p$cv_error
        printTable(data.frame(lcv, chosen = ifelse(lcv$top_count ==
                                                   length(p$variables),
                                                   "one se", "")),
                   first = "top_count", rest = "predictive$cv_error")
    }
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
