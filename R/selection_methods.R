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
## remaining ties.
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
    out$weight <- unname(object$weights$weights[vars])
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
    if (!is.null(object$decision)) decisionLines(object)
    else cat(sprintf("  chosen in at least %s%% of the folds: %s\n",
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
    cat(sprintf("  shadows: %d (%s per variable) in %s on all samples; no p-value below 1/%d = %s\n",
                s$shadows, format(signif(s$shadows / object$dims[["variables"]], 3)),
                if (s$runs == 1L) "1 run" else sprintf("%d runs", s$runs),
                s$shadows + 1L, format(signif(1 / (s$shadows + 1), 2))))
    conf <- object$confirmation
    role <- dec$role[dec$decision == "selected"]
    cat(sprintf("  %s (%s-adjusted p-value at most %s)%s\n",
                plural(candidates, "candidate"), s$adjust, format(s$alpha),
                if (!is.null(conf))
                    sprintf("; among %d permuted copies: %d confirmed, %s, %d tentative",
                            conf$copies, sum(role == "confirmed"),
                            plural(sum(role == "stand-in"), "stand-in"),
                            sum(dec$decision == "tentative"))
                else if (candidates && s$confirm) "; not confirmed"
                else ""))
}

## The selected set and the predictive set, their errors and stability,
## or why nothing was selected.
setLines <- function(object) {
    n <- length(object$selected)
    if (!n) {
        cat(sprintf("  0 variables selected: %s\n", object$empty_reason))
        return(invisible())
    }
    groups <- if (!is.null(object$decision) &&
                  any(!is.na(object$decision$role)))
        sprintf(" in %s", plural(length(object$predictive$leaders), "group"))
        else ""
    share <- if (is.na(object$false_share)) ""
             else sprintf(", estimated false share %s",
                          format(signif(object$false_share, 2)))
    cat(sprintf("  %s selected%s%s; stability over the folds %.2f\n",
                variables(n), groups, share, object$stability$selected))
    p <- object$predictive
    cat(sprintf("  predictive set: %s, cross-validated error %.4f (se %.4f); stability %.2f\n",
                variables(length(p$variables)), p$error, p$se,
                object$stability$predictive))
}

plural <- function(k, word) sprintf("%d %s%s", k, word, if (k == 1L) "" else "s")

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
    } else if (!is.null(x$decision) &&
               any(x$decision$decision == "tentative")) {
        tab <- variableTable(x)
        tab <- tab[tab$decision == "tentative", , drop = FALSE]
        cat(sprintf("Candidates, none selected%s:\n",
                    if (nrow(tab) > top) sprintf(" (first %d of %d)", top,
                                                 nrow(tab)) else ""))
        print(firstRows(tab, top), row.names = FALSE, digits = 4)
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
    p <- x$object$predictive
    if (!is.null(p)) {
        cat("Cross-validated error of the predictive set's first k leaders:\n")
        cv <- p$cv_error
        print(data.frame(cv, chosen = ifelse(cv$top_count ==
                                             length(p$variables), "one se", "")),
              row.names = FALSE, digits = 4)
    }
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
