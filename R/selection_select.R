## Variable selection by repeated stratified cross-validation: in every fold
## the weights are learned on the training part and the learned ranking's
## error is measured on the held-out part for a grid of top counts.  The
## count that the rule takes from the error curve decides how many of
## every fold's best variables count as chosen there; the variables chosen
## in enough folds are selected, and a final ranking and forest are fitted
## on all samples.

select_variables <- function(x, ...) UseMethod("select_variables")

## The formula's variables are read as learn_weights() reads them, and
## checked under the names the user wrote (data and the response).  The
## design stays with the result, so that predict() reads new data frames
## the same way.
select_variables.formula <- function(formula, data, ...) {
    parts <- formulaDesign(formula, if (!missing(data)) data)
    d <- prepareTraining(parts$x, parts$y, "data", "the response of formula")
    given <- list(...)
    nm <- if (is.null(names(given))) character(length(given)) else names(given)
    own <- nm %in% names(selectionDefaults)
    if (anyDuplicated(nm[own]))
        argError(nm[own][duplicated(nm[own])][1L], "is given more than once")
    sel <- selectVariables(d, replace(selectionDefaults, nm[own], given[own]),
                           given[!own], nm[own])
    sel$call <- namedCall(match.call(), "select_variables")
    sel$design <- parts$design
    sel
}

## The dots are settings of learn_weights(), used in every fold and for the
## ranking on all samples.
select_variables.default <- function(x, y, ..., folds = 5, repeats = 3,
                                     top_counts = NULL,
                                     rule = c("one_se", "min"),
                                     min_frequency = 0.5,
                                     shadows = NULL, alpha = NULL,
                                     adjust = "BH", confirm = TRUE,
                                     curve_settings = list(),
                                     keep_forest = TRUE, verbose = TRUE) {
    requireData(missing(x), missing(y), "select_variables")
    d <- prepareTraining(x, y)
    sel <- selectVariables(d, mget(names(selectionDefaults), environment()),
                           list(...), intersect(names(match.call()),
                                                names(selectionDefaults)))
    sel$call <- namedCall(match.call(), "select_variables")
    sel
}

## The settings of select_variables() itself and their defaults, read from
## its argument list (after the data and the dots) once, when the package
## is built: the formula method tells them from those of learn_weights()
## by these names.
selectionDefaults <- lapply(
    as.list(formals(select_variables.default))[-(1:3)], eval)

## The selection on checked data d: `a` holds the settings of
## select_variables() (all of them), `weights` the learn_weights()
## settings the user gave, `given` the names of the settings of `a` that
## the user gave.
selectVariables <- function(d, a, weights, given = character()) {
    s <- selectionSettings(d, a, weights, given)
    checkMemory(selectionNeed(d, s), d$memory)
    verbose <- checkFlag(a$verbose, "verbose")
    foldOf <- drawFolds(d$y, s$folds, s$repeats)
    plan <- selectionPlan(d, s, if (s$shadows > 0L)
                                    drawShadows(trainingSet(d), s$shadows,
                                                d$factors))
    done <- runSelectionTasks(selectionTasks(foldOf), plan, verbose)
    final <- done[[1L]]
    final$call <- recordedCall("learn_weights", c("x", "y"),
                               c(s$weights, verbose = FALSE), weightsDefaults)
    perFold <- done[-1L]
    names(perFold) <- foldNames(s$folds, s$repeats)

    vars <- d$vars
    counts <- s$top_counts
    foldError <- foldMatrix(perFold, "error", counts)
    cvError <- errorTable(foldError, counts)
    best <- bestCounts(cvError)
    foldTop <- t(foldMatrix(perFold, "top", NULL))
    frequency <- selectionFrequency(foldTop, best[[s$rule]], vars,
                                    final$ranking)
    hits <- if (s$shadows > 0L) foldHits(perFold)
    real <- seq_along(vars)
    decision <- if (s$shadows > 0L)
        shadowDecision(hits[real], hits[-real], length(perFold), vars, s$alpha,
                       s$adjust)
    chance <- noInformation(d$y, cvError, best[[s$rule]])
    confirmation <- if (s$confirm && chance$below && !is.null(decision))
        confirmSelection(d, decision, s$weights)
    if (!is.null(decision))
        decision <- confirmDecision(decision, confirmation)
    selected <- if (!chance$below) character() else if (is.null(decision))
        selectFrequent(frequency, s$min_frequency)
    else confirmedVariables(decision, frequency)
    reportSelection(selected, chance, best[[s$rule]], counts, d$p, verbose)
    forest <- if (s$keep_forest && length(selected))
        finalForest(d, selected, s$curves)

    structure(list(
        cv_error = cvError,
        fold_error = foldError,
        top_count = best,
        rule = s$rule,
        no_information = chance,
        frequency = frequency,
        decision = decision,
        shadow_hits = if (s$shadows > 0L) hits[-real],
        confirmation = confirmation,
        selected = selected,
        ranking = final$ranking,
        weights = final,
        forest = forest,
        fold_ranking = matrix(vars[foldTop], nrow(foldTop),
                              dimnames = list(NULL, names(perFold))),
        folds = foldOf,
        classes = levels(d$y),
        dims = c(samples = d$n, variables = d$p),
        settings = s,
        call = NULL),
        class = "quill_selection")
}

## One row per fold of the element `name` of every fold's result, so that a
## single top count or a single variable keeps the matrix shape.
foldMatrix <- function(perFold, name, columns) {
    m <- do.call(rbind, lapply(perFold, `[[`, name))
    if (!is.null(columns)) colnames(m) <- columns
    m
}

## Per real variable and then per shadow, the folds in which it scored
## above every shadow (every other shadow, for a shadow).
foldHits <- function(perFold)
    as.integer(Reduce(`+`, lapply(perFold, function(f) f$ahead == 0L)))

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

## The variables chosen in at least `min_frequency` of the folds, possibly
## none.
selectFrequent <- function(frequency, min_frequency) {
    tol <- sqrt(.Machine$double.eps)
    names(frequency)[frequency >= min_frequency - tol]
}

## The confirmation of the candidates on all samples, in the calling
## process once every task is done.  NULL without candidates.
confirmSelection <- function(d, decision, weightSettings) {
    candidates <- decision$variable[decision$decision == "selected"]
    if (!length(candidates))
        return(NULL)
    threads <- threadsAfterTasks(future::nbrOfWorkers(),
                                 parallelly::availableCores(),
                                 getOption("quill.threads"))
    checkMemory(confirmationNeed(d, candidates, weightSettings, threads),
                d$memory)
    x <- if (is.null(d$x)) columnsOf(d$source, match(candidates, d$vars)) else d$x
    confirmCandidates(x, d$y, candidates, weightSettings, threads, d$factors)
}

## The variables the shadows confirm, most often above all shadows first;
## equal hits keep the order of the selection frequency.
confirmedVariables <- function(decision, frequency) {
    ok <- decision[decision$decision == "selected", ]
    ok$variable[order(-ok$hits, match(ok$variable, names(frequency)))]
}

## The error of always predicting the most frequent class, and whether the
## chosen count's cross-validated error lies clearly below it: by two
## standard errors, the larger of the folds' and that of a guess on the
## samples.  The folds reuse the same samples, so their spread understates
## the chance variation of an error measured on n samples, and the count
## picked from the grid is the luckiest of several; a guess's binomial
## standard error sqrt(g (1 - g) / n) does not shrink with more repeats.
## If the error is not clearly below, the variables predict no better than
## guessing and none is selected.
noInformation <- function(y, cv, count) {
    chance <- 1 - max(tabulate(y)) / length(y)
    at <- cv[cv$top_count == count, ]
    margin <- 2 * max(at$se, sqrt(chance * (1 - chance) / length(y)))
    list(error = chance, chosen_error = at$error, chosen_se = at$se,
         margin = margin, below = at$error < chance - margin)
}

## Says why nothing was selected (a message, silenced by verbose = FALSE),
## and warns when the rule ran into the end of the grid.
reportSelection <- function(selected, chance, count, counts, p, verbose) {
    if (verbose && !chance$below)
        message(sprintf(paste0("no variable selected: the cross-validated ",
                               "error with %s (%.4f, se %.4f) is not clearly ",
                               "below the error of predicting the most ",
                               "frequent class (%.4f, less %.4f)"),
                        variables(count), chance$chosen_error,
                        chance$chosen_se, chance$error, chance$margin))
    else if (verbose && !length(selected))
        message("no variable selected: none beat the shadows or was chosen ",
                "often enough across the folds")
    if (count == max(counts) && length(counts) > 1L)
        warning(sprintf(paste0("top_counts: the rule chose the largest count ",
                               "of the grid, %s; %s"), variables(count),
                        if (count < p) "larger counts may do better"
                        else "the error curve gives no reason to drop any"),
                call. = FALSE)
}

## The forest on all samples and the selected variables, from R's generator
## in the calling process.  A forest needs a test set; the training
## samples stand in for it, so the forest's test error is no estimate of
## the error (cv_error is), and the forest says so (test_is_training).
## The forest records the learn_curves() call that grows it.
finalForest <- function(d, selected, curves) {
    x <- if (is.null(d$x)) columnsOf(d$source, match(selected, d$vars))
         else d$x[, selected, drop = FALSE]
    train <- madeTraining(x, d$y, selected, d$factors)
    test <- madeTest(x, d$y)
    score <- stats::setNames(as.double(rev(seq_along(selected))), selected)
    given <- c(atCount(curves, length(selected)), keep_forest = TRUE)
    a <- askCurves(replace(curvesDefaults, names(given), given))
    fit <- curvesFit(train, test, score, curvesSettings(train, test, a))
    fit$call <- recordedCall("learn_curves", c("x", "y", "xtest", "ytest",
                                               "score"), given, curvesDefaults)
    fit$test_is_training <- TRUE
    fit
}
