## The independent work of a selection run: one learn_weights() call per
## task, and for a fold task the held-out error of the learned ranking at
## every top count.  The tasks are dispatched through the future framework,
## so the plan the user has set decides where they run.

## future.seed = TRUE gives every task its own L'Ecuyer-CMRG stream, made
## from R's generator in the calling process: the results are the same for
## every plan and number of workers.  With the default scheduling the tasks
## go out in one chunk per worker.
runSelectionTasks <- function(tasks, x, y, counts, shadows, weightSettings,
                              curveSettings, verbose) {
    progress <- if (verbose) progressr::progressor(steps = length(tasks))
                else function(...) invisible()
    threads <- threadsPerTask(future::nbrOfWorkers(),
                              parallelly::availableCores(),
                              getOption("quill.threads"))
    work <- selectionWorker(x, y, counts, shadows, weightSettings,
                            curveSettings, threads, progress)
    future.apply::future_lapply(tasks, work, future.seed = TRUE,
                                future.globals = FALSE,
                                future.packages = "quill")
}

## The function every task runs, with the data, the shadows (NULL for
## none) and the settings in its environment.  future ships it,
## environment and all, once per chunk, and searches no globals: so the
## data travel once per chunk and never twice.
## (Arguments passed through future_lapply()'s `...` would be walked value
## by value in the search for globals, seconds for a few megabytes.)
selectionWorker <- function(x, y, counts, shadows, weightSettings,
                            curveSettings, threads, progress) {
    force(x); force(y); force(counts); force(shadows); force(weightSettings)
    force(curveSettings); force(threads); force(progress)
    function(task)
        runSelectionTask(task, x, y, counts, shadows, weightSettings,
                         curveSettings, threads, progress)
}

## The task on all samples returns its quill_weights object; a fold task
## returns the column numbers of its best max(counts) variables, the
## held-out error for every count and, with shadows, how many shadows
## scored at least as high as each variable and each shadow, so little
## travels back.
runSelectionTask <- function(task, x, y, counts, shadows, weightSettings,
                             curveSettings, threads, progress) {
    weightSettings <- withThreads(weightSettings, threads)
    result <- if (is.null(task$test)) {
        withoutThreads(fitWeights(x[task$train, , drop = FALSE],
                                  y[task$train], weightSettings))
    } else {
        fold <- if (!is.null(shadows))
            shadowedFit(x, shadows, y, task, weightSettings)
        else list(ranking = fitWeights(x[task$train, , drop = FALSE],
                                       y[task$train], weightSettings)$ranking)
        top <- match(firstOf(fold$ranking, max(counts)), colnames(x))
        list(top = top, ahead = fold$ahead,
             error = foldErrors(x, y, task, top, counts,
                                withThreads(curveSettings, threads)))
    }
    progress(task$label)
    result
}

## The test error of the whole forest for every top count.  The trees see
## only the fold's best columns, scored in the fold's order without ties, so
## that the top k of every forest are exactly the first k of the ranking.
foldErrors <- function(x, y, task, top, counts, settings) {
    xTrain <- x[task$train, top, drop = FALSE]
    xTest <- x[task$test, top, drop = FALSE]
    score <- stats::setNames(as.double(rev(seq_along(top))), colnames(xTrain))
    vapply(counts, function(k) {
        cur <- fitCurves(xTrain, y[task$train], xTest, y[task$test], score, k,
                         settings)
        cur$test_error[length(cur$test_error)]
    }, double(1))
}

## The data are passed as symbols, so that the calls recorded in the
## results name them instead of holding a copy.  Progress is reported
## through progressr, so learn_weights() runs silently.
fitWeights <- function(x, y, settings)
    do.call("learn_weights", c(list(quote(x), quote(y)), settings,
                               list(verbose = FALSE)))

## A fixed vars_per_tree is capped at the top count: learn_curves() would
## otherwise give every tree the best vars_per_tree variables, more than
## the count under test.  `...` are further settings of this one call.
fitCurves <- function(x, y, xtest, ytest, score, count, settings, ...) {
    if (!is.null(settings$vars_per_tree))
        settings$vars_per_tree <- min(settings$vars_per_tree, count)
    withCallingHandlers(
        do.call("learn_curves", c(list(quote(x), quote(y), quote(xtest),
                                       quote(ytest), quote(score),
                                       top_count = count), list(...),
                                  settings)),
        warning = muffleSameTrees)
}

## The grid's smallest counts are at most vars_per_tree on purpose, so that
## learn_curves()'s warning that all trees then see the same variables
## says nothing the caller needs to hear.
muffleSameTrees <- function(w) {
    if (startsWith(conditionMessage(w), "vars_per_tree ("))
        invokeRestart("muffleWarning")
}

## Threads for one task: the cores of this machine shared among the
## workers, at least one, so that workers x threads never oversubscribes
## it; options(quill.threads = n) fixes the number instead (for workers on
## other machines).  With plan(sequential) the one task at a time gets
## every core.
threadsPerTask <- function(workers, cores, fixed) {
    if (!is.null(fixed))
        return(checkCount(fixed, "options(quill.threads)", min = 1L))
    if (!is.finite(workers))
        return(1L)
    max(1L, as.integer(cores %/% workers))
}

## Threads for work in the calling process once every task is done: as
## many as the tasks ran on together, at most this machine's cores.
threadsAfterTasks <- function(workers, cores, fixed) {
    perTask <- threadsPerTask(workers, cores, fixed)
    if (!is.finite(workers))
        return(perTask)
    max(1L, as.integer(min(cores, workers * perTask)))
}

## The threads a task runs on depend on the plan, not on the data: the
## ranking on all samples comes back without them, so that the result is
## the same under every plan.
withoutThreads <- function(fit) {
    fit$settings$threads <- NULL
    fit$call$threads <- NULL
    fit
}

## The one place where a task's calls get their threads.  rng =
## "sequential" draws from R's generator on one thread and takes none.
withThreads <- function(settings, threads) {
    if (identical(settings$rng, "sequential")) settings
    else c(settings, list(threads = threads))
}
