## What select_variables() allocates, counted once in the calling process
## before any task runs (the tasks' own runs then check nothing): the
## shadows; the tasks that run at once, each with its fold's copy of the
## data and its weighting run; the copies of the data that the workers of
## a multisession (or callr) plan hold; the results that come back and the
## final forest.  The confirmation, whose size the folds decide, is
## counted when its candidates are known, against the call's reading.

## How the future plan runs the tasks: how many at once, whether they run
## on this machine (sequential, multicore, multisession and callr plans;
## the workers of other plans may be elsewhere, and their memory is not
## this machine's) and whether each worker holds a copy of the data.
taskPlan <- function() {
    strategy <- future::plan("next")
    workers <- future::nbrOfWorkers()
    separate <- inherits(strategy, c("multisession", "callr"))
    list(workers = if (is.finite(workers)) as.integer(workers) else 1L,
         here = !inherits(strategy, "multiprocess") ||
             inherits(strategy, "multicore") || separate,
         copies = separate)
}

## Training data of `rows` samples on d's columns and `extra` more (the
## shadows, or the confirmation's columns), as the settings and the
## estimate read them (with d's labels, whose classes choose the
## defaults, and d's source, whose columns a run reads as doubles).
dataShape <- function(d, rows, extra = 0L)
    list(n = as.integer(rows), p = d$p + extra, K = d$K, y = d$y,
         constant = c(d$constant, logical(extra)), source = d$source)

## The bytes of one weighting run of `asked` settings (askWeights()) on
## data of that shape, in a task (whose screen runs in its process).
runBytes <- function(shape, asked, shadows = 0L)
    sum(weightsNeed(shape, weightsSettings(shape, asked, shadows), IN_PROCESS))

## The learn_weights() settings of a selection's tasks, as selectionPlan()
## makes them.
taskWeights <- function(s, threads) {
    given <- c(s$weights, verbose = FALSE)
    askWeights(withThreads(replace(weightsDefaults, names(given), given), threads))
}

## The need of selection settings s (selectionSettings()) on data d.
selectionNeed <- function(d, s, tasks = taskPlan()) {
    shadows <- s$shadows
    columns <- as.double(d$p) + shadows
    threads <- threadsPerTask(tasks$workers, parallelly::availableCores(),
                              getOption("quill.threads"))
    asked <- taskWeights(s, threads)
    train <- ceiling(d$n * (s$folds - 1) / s$folds)
    ## a matrix's fold rows, then (with shadows) joined to theirs: two
    ## copies; a source's folds are read where they are, beside the
    ## shadows' rows.  The copies of the task before may not be collected
    ## yet: twice that.
    copies <- 2 * 8 * train * if (is.null(d$source))
        columns * (if (shadows > 0L) 2 else 1) else shadows
    perTask <- max(copies + runBytes(dataShape(d, train, shadows), asked, shadows),
                   runBytes(dataShape(d, d$n), asked))
    count <- s$folds * s$repeats + 1
    atOnce <- min(tasks$workers, count)
    ## a worker that holds the data holds them twice while they arrive (the
    ## stream read, then the objects), and the caller once while it sends
    data <- if (tasks$copies)
        shippedColumnBytes(d) * d$p + 8 * as.double(d$n) * shadows else 0
    capacity <- if (is.null(s$curves$node_capacity)) defaultCapacity(d$n)
                else s$curves$node_capacity
    trees <- if (is.null(s$curves$trees)) curvesDefaults$trees else s$curves$trees
    needOf(c(shadows = 2 * 8 * as.double(d$n) * shadows,
             tasks = if (tasks$here) atOnce * (perTask + 2 * data) + data else 0,
             result = RESULT_VARIABLE_BYTES * as.double(d$p) + 4 * columns * count,
             forest = if (s$keep_forest) 2 * treeRecordBytes(capacity, trees) else 0),
           function(part) selectionReason(part, d, s, train, atOnce))
}

selectionReason <- function(part, d, s, train, atOnce) {
    switch(part,
        shadows = list(arg = "shadows", lower = "lower shadows",
                       what = sprintf("%s shadows on %s samples", countText(s$shadows),
                                      countText(d$n)), plural = TRUE),
        tasks = list(arg = "x", plural = atOnce > 1L,
                     what = if (atOnce > 1L)
                         sprintf("%d tasks at once (one per worker of the future plan), each holding a fold's copy of x%s (%s x %s cells)",
                                 atOnce, if (s$shadows > 0L) " and the shadows" else "",
                                 countText(train), countText(d$p + s$shadows))
                     else sprintf("a task holding a fold's copy of x%s (%s x %s cells)",
                                  if (s$shadows > 0L) " and the shadows" else "",
                                  countText(train), countText(d$p + s$shadows)),
                     lower = paste0(if (atOnce > 1L) "use fewer workers, ",
                                    if (s$shadows > 0L) "fewer shadows ", "or fewer columns")),
        result = list(arg = "x", plural = TRUE, lower = "pass fewer columns",
                      what = sprintf("the results of %s variables over %d folds",
                                     countText(d$p), s$folds * s$repeats)),
        forest = list(arg = "keep_forest", plural = TRUE, lower = "use keep_forest = FALSE",
                      what = "the records of the final forest"))
}

## The need of the confirmation of `candidates` among their permuted
## copies (selection_confirm.R): the candidates' columns (read as doubles
## from a source), their copies and both joined; the within-class
## centring and correlations; the weighting run on them all.
confirmationNeed <- function(d, candidates, weightSettings, threads) {
    count <- length(candidates)
    columns <- count * (1 + confirmationCopies(count))
    given <- confirmationSettings(weightSettings, columns)
    asked <- askWeights(withThreads(replace(weightsDefaults, names(given), given), threads))
    shape <- list(n = d$n, p = columns, K = d$K, y = d$y, constant = logical(columns))
    cells <- as.double(d$n) * columns
    needOf(c(confirm = 2 * 8 * cells + 3 * 8 * as.double(d$n) * count +
                 2 * as.double(count)^2 + runBytes(shape, asked)),
           function(part) list(
               arg = "confirm", lower = "use confirm = FALSE",
               what = sprintf("the confirmation of %s candidates among %s permuted copies",
                              countText(count), countText(columns - count))))
}
