## The independent work of a selection run: one weighting run per task,
## and for a fold task the held-out error of the learned ranking at every
## top count.  The tasks are dispatched through the future framework, so
## the plan the user has set decides where they run; they call the
## internal entries of the procedures (engine_weights.R, engine_curves.R)
## on data checked once in the calling process.

## What every task needs, in one object that travels once per chunk: the
## data (the checked matrix or source, the labels and the factors, which
## every fold codes on its training part), the grid of top counts, how many
## of its best variables a fold reports, the settings of the weighting
## runs and of the forests (checked here, their data-dependent defaults
## worked out in each task), and later the progress function.
selectionPlan <- function(d, s) {
    refuseUntravelled(trainingSet(d))
    threads <- threadsPerTask(future::nbrOfWorkers(),
                              parallelly::availableCores(),
                              getOption("quill.threads"))
    list(x = trainingSet(d), y = d$y, counts = s$top_counts, factors = d$factors,
         depth = rankingDepth(s$top_counts, d$p),
         weights = taskWeights(s, threads), curves = askedCurves(s$curves, threads))
}

## future.seed = TRUE gives every task its own L'Ecuyer-CMRG stream, made
## from R's generator in the calling process: the results are the same for
## every plan and number of workers.  With the default scheduling the tasks
## go out in one chunk per worker.  Progress is reported through progressr.
runSelectionTasks <- function(tasks, plan, verbose) {
    plan$progress <- if (verbose) progressr::progressor(steps = length(tasks))
                     else function(...) invisible()
    future.apply::future_lapply(tasks, selectionWorker(plan),
                                future.seed = TRUE, future.globals = FALSE,
                                future.packages = "quill")
}

## The function every task runs, with the plan in its environment.  future
## ships it, environment and all, once per chunk, and searches no globals:
## so the data travel once per chunk and never twice.  (Arguments passed
## through future_lapply()'s `...` would be walked value by value in the
## search for globals, seconds for a few megabytes.)
selectionWorker <- function(plan) {
    force(plan)
    function(task) runSelectionTask(task, plan)
}

## The task on all samples returns its quill_weights object; a fold task
## returns the column numbers of its best variables (for the frequencies
## and the stability) and the held-out error for every count, so little
## travels back.
runSelectionTask <- function(task, plan) {
    result <- if (is.null(task$test)) rankingOnAll(plan)
              else foldResult(task, plan)
    plan$progress(task$label)
    result
}

## The threads a task runs on depend on the plan, not on the data: the
## ranking on all samples comes back without them, so that the result is
## the same under every plan.
rankingOnAll <- function(plan) {
    d <- madeTraining(plan$x, plan$y, columnNames(plan$x), plan$factors)
    fit <- weightsFit(d, weightsSettings(d, plan$weights))
    fit$settings$threads <- NULL
    fit
}

foldResult <- function(task, plan) {
    top <- match(firstOf(foldRanking(plan, task), plan$depth),
                 columnNames(plan$x))
    list(top = top,
         error = foldErrors(plan, task, top[seq_len(max(plan$counts))]))
}

## The ranking learned on the fold's training part.
foldRanking <- function(plan, task) {
    d <- recodedTraining(rowsOf(plan$x, task$train), plan$y[task$train],
                         columnNames(plan$x), factorRows(plan$factors, task$train))
    weightsFit(d, weightsSettings(d, plan$weights))$ranking
}

## A fold reports its best 1,000 variables, or more when the grid reaches
## further, or all: enough for the frequencies at every count and for the
## stability of a selection of that size.
rankingDepth <- function(counts, p)
    as.integer(min(p, max(counts, 1000L)))

## The test error of the whole forest for every top count.  The trees see
## only the fold's best columns, scored in the fold's order without ties, so
## that the top k of every forest are exactly the first k of the ranking.
foldErrors <- function(plan, task, top) {
    vars <- columnNames(plan$x)[top]
    d <- recodedTraining(columnsOf(plan$x, top, task$train), plan$y[task$train],
                         vars, factorRows(plan$factors, task$train))
    test <- madeTest(columnsOf(plan$x, top, task$test), plan$y[task$test],
                     d, factorRows(plan$factors, task$test))
    score <- stats::setNames(as.double(rev(seq_along(top))), vars)
    curvesErrors(d, test, score, plan$counts, plan$curves)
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

## The one place where a task's calls get their threads.  rng =
## "sequential" draws from R's generator on one thread and takes none.
withThreads <- function(settings, threads) {
    if (!identical(settings$rng, "sequential"))
        settings$threads <- threads
    settings
}

## learn_weights() (learn_curves()) settings given by name, the others at
## their defaults, on `threads` threads, as the exported function asks for
## them.
askedWeights <- function(given, threads)
    askWeights(withThreads(replace(weightsDefaults, names(given), given), threads))
askedCurves <- function(given, threads)
    askCurves(withThreads(replace(curvesDefaults, names(given), given), threads))

## The learn_weights() settings of a selection's runs: the caller's, silent.
taskWeights <- function(s, threads)
    askedWeights(c(s$weights, verbose = FALSE), threads)
