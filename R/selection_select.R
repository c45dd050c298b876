## Variable selection: every variable's evidence against shadow variables
## in runs on all samples (selection_evidence.R), the candidates confirmed
## among permuted copies of themselves (selection_confirm.R), and repeated
## stratified cross-validation: in every fold the weights are learned on
## the training part and the learned ranking's error is measured on the
## held-out part for a grid of top counts, which says whether the
## variables predict at all, how stable the selection is
## (selection_stability.R), and how small a predictive set may be
## (selection_predictive.R).  A final ranking and forest are fitted on all
## samples.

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
                                     shadows = NULL, runs = 5, alpha = 0.1,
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
## the user gave.  The random numbers are drawn in this order, in the
## calling process unless said otherwise: the folds, the shadows, the runs
## with the shadows, the tasks (on their own streams), the confirmation,
## the leaders' tasks (on their own streams), the final forest.
selectVariables <- function(d, a, weights, given = character()) {
    s <- selectionSettings(d, a, weights, given)
    checkMemory(selectionNeed(d, s), d$memory)
    verbose <- checkFlag(a$verbose, "verbose")
    foldOf <- drawFolds(d$y, s$folds, s$repeats)
    threads <- threadsAfterTasks(future::nbrOfWorkers(),
                                 parallelly::availableCores(),
                                 getOption("quill.threads"))
    evidence <- if (s$shadows > 0L)
        evidenceTable(shadowEvidence(shadowedData(d, s$shadows), d$p, s,
                                     threads), d$vars, s$adjust)
    plan <- selectionPlan(d, s)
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
    foldRanking <- matrix(vars[foldTop], nrow(foldTop),
                          dimnames = list(NULL, names(perFold)))
    frequency <- selectionFrequency(foldTop, best[[s$rule]], vars,
                                    final$ranking)
    chance <- noInformation(d$y, cvError, best[[s$rule]])
    candidates <- if (!is.null(evidence))
        vars[evidence$q_value <= s$alpha]
    confirmation <- if (s$confirm && chance$below && length(candidates))
        confirmCandidates(d, candidates, s$weights, threads)
    decision <- if (!is.null(evidence))
        shadowDecision(evidence, s$alpha, confirmation, s$confirm,
                       chance$below)
    selected <- if (!chance$below) character() else if (is.null(decision))
        selectFrequent(frequency, s$min_frequency)
    else decidedVariables(decision, final$ranking)
    why <- emptyReason(selected, chance$below, decision, s$alpha)
    reportSelection(why, chance, best[[s$rule]], counts, d$p, verbose)
    predictive <- predictiveSet(d, if (is.null(decision)) selected
                                   else groupLeaders(decision, selected),
                                foldOf, plan)
    stability <- selectionStability(foldRanking, vars, selected,
                                    predictive$variables)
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
        confirmation = confirmation,
        selected = selected,
        false_share = falseShare(decision, selected),
        predictive = predictive,
        stability = stability,
        empty_reason = why,
        ranking = final$ranking,
        weights = final,
        forest = forest,
        fold_ranking = foldRanking,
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

## The columns `vars` of checked data d as a double matrix, read from the
## source when the data stay where they are.
variableColumns <- function(d, vars)
    columnsOf(trainingSet(d), match(vars, d$vars))

## The estimated share of false selections in the selected set: the
## largest q-value among them (with adjust = "BH", the level at which the
## whole set is selected).  NA without shadows or without a selection.
falseShare <- function(decision, selected) {
    if (is.null(decision) || !length(selected))
        return(NA_real_)
    max(decision$q_value[match(selected, decision$variable)])
}

## The stability of the selected and of the predictive set over the folds.
selectionStability <- function(foldRanking, vars, selected, predictive) {
    all <- foldStability(foldRanking, vars, length(selected))
    small <- foldStability(foldRanking, vars, length(predictive))
    list(share = all$share, selected = all$jaccard,
         predictive = small$jaccard, predictive_share = small$share)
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
reportSelection <- function(why, chance, count, counts, p, verbose) {
    if (verbose && !chance$below)
        message(sprintf(paste0("no variable selected: the cross-validated ",
                               "error with %s (%.4f, se %.4f) is not clearly ",
                               "below the error of predicting the most ",
                               "frequent class (%.4f, less %.4f)"),
                        variables(count), chance$chosen_error,
                        chance$chosen_se, chance$error, chance$margin))
    else if (verbose && !is.null(why))
        message("no variable selected: ", why)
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
    x <- variableColumns(d, selected)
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
