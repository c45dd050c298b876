## Variable selection by repeated stratified cross-validation: in every fold
## the weights are learned on the training part and the learned ranking's
## error is measured on the held-out part for a grid of top counts.  The
## count that the rule takes from the error curve decides how many of
## every fold's best variables count as chosen there; the variables chosen
## in enough folds are selected, and a final ranking and forest are fitted
## on all samples.

select_variables <- function(x, ...) UseMethod("select_variables")

## The formula's variables are read as learn_weights() reads them, and
## checked under the names the user wrote (data and the response) before
## the default method sees them.  The design stays with the result, so
## that predict() reads new data frames the same way.
select_variables.formula <- function(formula, data, ...) {
    parts <- formulaDesign(formula, if (!missing(data)) data)
    d <- prepareTraining(parts$x, parts$y, "data", "the response of formula")
    sel <- select_variables.default(d$x, d$y, ...)
    sel$call <- namedCall(match.call(), "select_variables")
    sel$design <- parts$design
    sel
}

select_variables.default <- function(x, y, ..., folds = 5, repeats = 10,
                                     top_counts = NULL,
                                     rule = c("one_se", "min"),
                                     min_frequency = 0.5,
                                     curve_settings = list(),
                                     keep_forest = TRUE) {
    requireData(missing(x), missing(y), "select_variables")
    d <- prepareTraining(x, y)
    weightSettings <- checkWeightSettings(list(...))
    curveSettings <- checkCurveSettings(curve_settings)
    folds <- checkFolds(folds, d$y)
    repeats <- checkCount(repeats, "repeats", min = 1L)
    counts <- checkTopCounts(top_counts, d$p)
    rule <- checkRule(rule)
    min_frequency <- checkFrequency(min_frequency, "min_frequency")
    keep_forest <- checkFlag(keep_forest, "keep_forest")

    foldOf <- drawFolds(d$y, folds, repeats)
    done <- runSelectionTasks(selectionTasks(foldOf), d$x, d$y, counts,
                              weightSettings, curveSettings)
    final <- done[[1L]]
    perFold <- done[-1L]
    names(perFold) <- foldNames(folds, repeats)

    vars <- colnames(d$x)
    foldError <- t(vapply(perFold, `[[`, double(length(counts)), "error"))
    colnames(foldError) <- counts
    cvError <- errorTable(foldError, counts)
    best <- bestCounts(cvError)
    foldTop <- vapply(perFold, `[[`, integer(max(counts)), "top")
    frequency <- selectionFrequency(foldTop, best[[rule]], vars,
                                    final$ranking)
    selected <- selectFrequent(frequency, min_frequency)
    forest <- if (keep_forest) finalForest(d, selected, curveSettings)

    structure(list(
        cv_error = cvError,
        fold_error = foldError,
        top_count = best,
        rule = rule,
        frequency = frequency,
        selected = selected,
        ranking = final$ranking,
        weights = final,
        forest = forest,
        fold_ranking = matrix(vars[foldTop], nrow(foldTop),
                              dimnames = list(NULL, names(perFold))),
        folds = foldOf,
        classes = levels(d$y),
        dims = c(samples = d$n, variables = d$p),
        settings = list(folds = folds, repeats = repeats, top_counts = counts,
                        rule = rule, min_frequency = min_frequency,
                        keep_forest = keep_forest, weights = weightSettings,
                        curves = curveSettings),
        call = namedCall(match.call(), "select_variables")), class = "quill_selection")
}

## Mean, spread and standard error of the held-out error over all folds of
## all repeats, one row per top count.
errorTable <- function(foldError, counts) {
    sds <- apply(foldError, 2L, stats::sd)
    data.frame(top_count = counts, error = colMeans(foldError), sd = sds,
               se = sds / sqrt(nrow(foldError)), row.names = NULL)
}

## The count with the lowest mean error (the smallest such count on ties),
## and the smallest count whose mean error lies within one standard error
## of that lowest one.  The tolerance keeps rounding from deciding.
bestCounts <- function(cv) {
    tol <- sqrt(.Machine$double.eps)
    low <- which(cv$error <= min(cv$error) + tol)[1L]
    within <- which(cv$error <= cv$error[low] + cv$se[low] + tol)[1L]
    c(min = cv$top_count[low], one_se = cv$top_count[within])
}

## The share of folds whose best `count` variables hold each variable, in
## decreasing order; equal shares keep the order of the ranking on all
## samples.
selectionFrequency <- function(foldTop, count, vars, ranking) {
    hits <- tabulate(foldTop[seq_len(count), , drop = FALSE], length(vars))
    share <- stats::setNames(hits / ncol(foldTop), vars)
    share[order(-share, match(vars, ranking))]
}

## The variables chosen in at least `min_frequency` of the folds.  When none
## is, the most frequent ones are taken, with a warning, so that a forest
## can still be grown.
selectFrequent <- function(frequency, min_frequency) {
    tol <- sqrt(.Machine$double.eps)
    chosen <- names(frequency)[frequency >= min_frequency - tol]
    if (length(chosen))
        return(chosen)
    warning("min_frequency: no variable was chosen in ",
            format(100 * min_frequency), "% of the folds; selecting the ",
            "most frequent ones (", format(100 * frequency[[1L]]), "%)",
            call. = FALSE)
    names(frequency)[frequency >= frequency[[1L]] - tol]
}

## The forest on all samples and the selected variables, from R's generator
## in the calling process.  learn_curves() needs a test set; the training
## samples stand in for it, so the forest's test error is no estimate of the
## error (cv_error is).
finalForest <- function(d, selected, settings) {
    x <- d$x[, selected, drop = FALSE]
    score <- stats::setNames(as.double(rev(seq_along(selected))), selected)
    fitCurves(x, d$y, x, d$y, score, length(selected), settings,
              keep_forest = TRUE)
}
