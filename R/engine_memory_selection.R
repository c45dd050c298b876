## What select_variables() allocates, counted once in the calling process
## before any task runs (the tasks' own runs then check nothing): the data
## beside their shadows and the runs with them on all samples; the tasks
## that run at once, each with its fold's copy of the data and its
## weighting run; the copies of the data that the workers of a
## multisession (or callr) plan hold; the results that come back and the
## final forest.  The shadows are gone before the tasks run, so the sum
## overstates the peak by the smaller of the two.  The confirmation, whose
## size the evidence decides, is counted when its candidates are known,
## against the call's reading.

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

## The need of selection settings s (selectionSettings()) on data d.
selectionNeed <- function(d, s, tasks = taskPlan()) {
    shadows <- s$shadows
    ## a matrix's columns with the shadows in one matrix (twice where its
    ## factors are coded anew); a source's shadows read from it, then
    ## permuted: two copies.  Then one run at a time on them all.
    held <- 8 * as.double(d$n) * if (is.null(d$source))
        (d$p + shadows) * (if (length(d$factors)) 2 else 1) else 2 * shadows
    evidence <- if (shadows > 0L) held + runBytes(dataShape(d, d$n, shadows),
        taskWeights(s, threadsAfterTasks(tasks$workers, parallelly::availableCores(),
                                         getOption("quill.threads"))), shadows)
                else 0
    threads <- threadsPerTask(tasks$workers, parallelly::availableCores(),
                              getOption("quill.threads"))
    asked <- taskWeights(s, threads)
    train <- ceiling(d$n * (s$folds - 1) / s$folds)
    ## a matrix's fold rows (recoded: twice with factors); a source's folds
    ## are read where they are.  The copy of the task before may not be
    ## collected yet: twice that.
    copies <- if (is.null(d$source))
        2 * 8 * train * d$p * (if (length(d$factors)) 2 else 1) else 0
    perTask <- max(copies + runBytes(dataShape(d, train), asked),
                   runBytes(dataShape(d, d$n), asked))
    count <- s$folds * s$repeats + 1
    atOnce <- min(tasks$workers, count)
    ## a worker that holds the data holds them twice while they arrive (the
    ## stream read, then the objects), and the caller once while it sends
    data <- if (tasks$copies) shippedColumnBytes(d) * d$p else 0
    capacity <- if (is.null(s$curves$node_capacity)) defaultCapacity(d$n)
                else s$curves$node_capacity
    trees <- if (is.null(s$curves$trees)) curvesDefaults$trees else s$curves$trees
    needOf(c(shadows = evidence,
             tasks = if (tasks$here) atOnce * (perTask + 2 * data) + data else 0,
             result = RESULT_VARIABLE_BYTES * as.double(d$p) +
                 4 * as.double(rankingDepth(s$top_counts, d$p)) * count,
             forest = if (s$keep_forest) 2 * treeRecordBytes(capacity, trees) else 0),
           function(part) selectionReason(part, d, s, train, atOnce))
}

selectionReason <- function(part, d, s, train, atOnce) {
    switch(part,
        shadows = list(arg = "shadows", lower = "lower shadows",
                       what = sprintf("%s shadows and the runs with them on %s samples",
                                      countText(s$shadows), countText(d$n)),
                       plural = TRUE),
        tasks = list(arg = "x", plural = atOnce > 1L,
                     what = if (atOnce > 1L)
                         sprintf("%d tasks at once (one per worker of the future plan), each holding a fold's copy of x (%s x %s cells)",
                                 atOnce, countText(train), countText(d$p))
                     else sprintf("a task holding a fold's copy of x (%s x %s cells)",
                                  countText(train), countText(d$p)),
                     lower = paste0(if (atOnce > 1L) "use fewer workers or ",
                                    "fewer columns")),
        result = list(arg = "x", plural = TRUE, lower = "pass fewer columns",
                      what = sprintf("the results of %s variables over %d folds",
                                     countText(d$p), s$folds * s$repeats)),
        forest = list(arg = "keep_forest", plural = TRUE, lower = "use keep_forest = FALSE",
                      what = "the records of the final forest"))
}

## The need of the confirmation of `candidates` among their permuted
## copies (selection_confirm.R): the candidates' columns (read as doubles
## from a source), their copies and both joined (coded anew where there
## are factors); the copies centred within the classes and their
## correlations with the confirmed candidates; the weighting run on them
## all.
confirmationNeed <- function(d, candidates, weightSettings, threads) {
    count <- length(candidates)
    columns <- count * (1 + confirmationCopies(count, d$n))
    given <- confirmationSettings(weightSettings, columns)
    asked <- askedWeights(given, threads)
    shape <- list(n = d$n, p = columns, K = d$K, y = d$y, constant = logical(columns))
    cells <- as.double(d$n) * columns
    needOf(c(confirm = 8 * cells * (if (length(d$factors)) 4 else 3) +
                 8 * as.double(count) * columns + runBytes(shape, asked)),
           function(part) list(
               arg = "confirm", lower = "use confirm = FALSE",
               what = sprintf("the confirmation of %s candidates among %s permuted copies",
                              countText(count), countText(columns - count))))
}
