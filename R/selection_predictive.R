## The small predictive set.  The selected set holds every variable with
## evidence; a forest needs far fewer.  The group leaders (the confirmed
## candidates, whose stand-ins measure what they measure) are taken in the
## order of their confirmation score, and the set is the smallest number
## of them with the lowest cross-validated error on the selection's own
## folds.  The smallest count within one standard error of the lowest
## gave smaller sets that predicted worse than Boruta's in outer
## cross-validation of the real sets, beyond one standard error on
## Sonar, colon and prostate, where the lowest error's count came
## much closer at no more than Boruta's size
## (bench/search/selection-predictive.R); the leaders' table of
## cross-validated errors is returned, so that the smaller count can be
## read from it.  The leaders were chosen on all samples, the held-out
## parts included, so that error is an optimistic estimate of the error
## of the whole procedure; the benchmark's outer cross-validation
## measures the honest one.

## The leaders' errors in every fold, as tasks on the plan, and the set
## they give.  NULL without leaders.
predictiveSet <- function(d, leaders, foldOf, plan) {
    if (!length(leaders))
        return(NULL)
    counts <- defaultTopCounts(length(leaders))
    work <- leaderWorker(variableColumns(d, leaders), d$y, leaders,
                         d$factors[names(d$factors) %in% leaders], counts,
                         plan$curves)
    errors <- future.apply::future_lapply(selectionTasks(foldOf)[-1L], work,
                                          future.seed = TRUE,
                                          future.globals = FALSE,
                                          future.packages = "quill")
    foldError <- do.call(rbind, errors)
    colnames(foldError) <- counts
    cv <- errorTable(foldError, counts)
    count <- bestCounts(cv)[["min"]]
    at <- cv$top_count == count
    list(variables = leaders[seq_len(count)], error = cv$error[at],
         se = cv$se[at], cv_error = cv, leaders = leaders)
}

## The function every fold task of the leaders runs: a forest on the
## training part and the first k leaders, scored on the held-out part,
## for every count k.  The data are the leaders' columns alone.  Factor
## leaders are coded anew from the training part's labels, as in the
## selection's folds: their codes on all samples hold the held-out
## labels.
leaderWorker <- function(x, y, leaders, factors, counts, curves) {
    force(x); force(y); force(leaders); force(factors); force(counts)
    force(curves)
    score <- stats::setNames(as.double(rev(seq_along(leaders))), leaders)
    function(task) {
        d <- recodedTraining(x[task$train, , drop = FALSE], y[task$train],
                             leaders, factorRows(factors, task$train))
        test <- madeTest(x[task$test, , drop = FALSE], y[task$test], d,
                         factorRows(factors, task$test))
        curvesErrors(d, test, score, counts, curves)
    }
}
