# Scale-out of select_variables(): how well it finds known informative
# variables on simulate_wide() data, the speed-up of local workers over a
# sequential run, and the time a run spends outside its folds'
# learn_weights() and learn_curves() calls.  Prints Markdown tables.  Not
# part of make bench (bench/selection.R compares with Boruta); run alone:
#
#   Rscript bench/search/selection-scaleout.R   (about 5 minutes on 4 free cores)
#   QUILL_BENCH_QUICK=1 Rscript bench/search/selection-scaleout.R   (a minute)
#
# quill is taken from the library path (R_LIBS).  QUILL_BENCH_WORKERS sets
# the number of local workers (default 4).  Every task runs on one thread
# (options(quill.threads = 1)), so that the figures measure the scale-out
# over processes; one more sequential run gives each task as many threads
# as there are workers, the same cores used the other way.
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/quality-report.R")
quick <- nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
workers <- as.integer(Sys.getenv("QUILL_BENCH_WORKERS", "4"))
say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }
options(quill.threads = 1L)

## The data of the targets; learn_weights() at its defaults (the quick run
## takes fewer iterations).
size <- if (quick) list(n = 100L, p = 2000L, informative = 10L) else
    list(n = 200L, p = 10000L, informative = 20L)
seeds <- if (quick) 1:2 else 1:5
weightSettings <- if (quick) list(iterations = 30) else list()
folds <- 5L
repeats <- if (quick) 2L else 10L

simulate <- function(seed)
    simulate_wide(n = size$n, p = size$p, informative = size$informative,
                  seed = seed)

## The final forest is not needed for these figures.
select <- function(sim, seed) {
    set.seed(seed)
    suppressMessages(do.call(select_variables,
            c(list(sim$x, sim$y), weightSettings,
              list(folds = folds, repeats = repeats, keep_forest = FALSE))))
}

timed <- function(expr) {
    t <- system.time(value <- expr)[["elapsed"]]
    list(value = value, seconds = t)
}

## Elapsed time inside every learn_weights() and learn_curves() call of a
## run, recorded by tracing the two functions in quill's namespace.
callTimes <- new.env()
traceCalls <- function() {
    callTimes$weights <- double()
    callTimes$curves <- double()
    ns <- asNamespace("quill")
    for (f in c("learn_weights.default", "learn_curves")) {
        slot <- if (f == "learn_curves") "curves" else "weights"
        trace(f, where = ns, print = FALSE,
              tracer = quote(.quillStart <- proc.time()[["elapsed"]]),
              exit = bquote(assign(.(slot),
                  c(get(.(slot), callTimes),
                    proc.time()[["elapsed"]] - .quillStart), callTimes)))
    }
    registerS3method("learn_weights", "default",
                     get("learn_weights.default", ns), envir = ns)
}
untraceCalls <- function() {
    ns <- asNamespace("quill")
    untrace("learn_weights.default", where = ns)
    untrace("learn_curves", where = ns)
    registerS3method("learn_weights", "default",
                     get("learn_weights.default", ns), envir = ns)
}

## Resident memory of every worker, now or at its peak so far, in MB (NA
## off Linux).
workerMemory <- function(field = c("VmHWM", "VmRSS")) {
    field <- match.arg(field)
    unlist(future.apply::future_lapply(seq_len(nbrOfWorkers()), function(i) {
        path <- "/proc/self/status"
        if (!file.exists(path)) return(NA_real_)
        line <- grep(paste0("^", field, ":"), readLines(path), value = TRUE)
        as.numeric(gsub("[^0-9]", "", line)) / 1024
    }))
}

say(sprintf("select_variables() on simulate_wide(n = %d, p = %d, informative = %d), %d-fold x %d repeats",
            size$n, size$p, size$informative, folds, repeats))
say("learn_weights settings: ", if (length(weightSettings))
    paste(names(weightSettings), weightSettings, sep = " = ", collapse = ", ")
    else "its defaults")
say(sprintf("machine: %d cores (parallelly::availableCores() %d), R %s",
            parallel::detectCores(), parallelly::availableCores(),
            getRversion()))

## ---- selection quality and the parallel runs ---------------------------
plan(multisession, workers = workers)
invisible(future.apply::future_lapply(seq_len(workers),
                                      function(i) loadNamespace("quill")))
startMemory <- workerMemory("VmRSS")
rows <- list()
parallelRuns <- list()
for (seed in seeds) {
    sim <- simulate(seed)
    run <- timed(select(sim, seed))
    sel <- run$value
    if (seed == seeds[1L]) parallelRuns <- list(sim = sim, run = run)
    cv <- sel$cv_error
    k <- sel$top_count[[sel$rule]]
    rows[[length(rows) + 1L]] <- data.frame(
        seed = seed, top_count_min = sel$top_count[["min"]],
        top_count_one_se = sel$top_count[["one_se"]],
        cv_error = cv$error[cv$top_count == k],
        selected = length(sel$selected),
        informative_selected = sum(sel$selected %in% sim$informative),
        others_selected = sum(!sel$selected %in% sim$informative),
        seconds = run$seconds)
    say(sprintf("  seed %d: %d of %d informative selected, %d others, %.1f s",
                seed, rows[[length(rows)]]$informative_selected,
                size$informative, rows[[length(rows)]]$others_selected,
                run$seconds))
}
peaks <- workerMemory("VmHWM")
quality <- do.call(rbind, rows)

## ---- the sequential run of the first seed -------------------------------
plan(sequential)
suppressMessages(traceCalls())
sequentialRun <- timed(select(parallelRuns$sim, seeds[1L]))
suppressMessages(untraceCalls())
# The first learn_weights() call is the ranking on all samples, not a fold's.
foldCalls <- sum(callTimes$weights[-1L]) + sum(callTimes$curves)
sameResult <- identical(sequentialRun$value, parallelRuns$run$value)
options(quill.threads = workers)
threadedRun <- timed(select(parallelRuns$sim, seeds[1L]))
options(quill.threads = 1L)
sameResult <- sameResult && identical(threadedRun$value, sequentialRun$value)

## ---- report ------------------------------------------------------------
## Numbers rounded, then laid out by markdownTable() of quality-report.R.
md <- function(df) {
    df[] <- lapply(df, function(col) if (is.numeric(col)) signif(col, 4) else col)
    writeLines(markdownTable(df))
}
cat("\n## Selection on simulated data (", workers, " workers)\n\n", sep = "")
md(quality)
cat(sprintf("\nMean over %d seeds: %.1f of %d informative variables selected, %.1f others (targets: at least %d, at most 5).\n",
            length(seeds), mean(quality$informative_selected),
            size$informative, mean(quality$others_selected),
            ceiling(0.9 * size$informative)))

cat("\n## Scale-out (seed ", seeds[1L], ")\n\n", sep = "")
seqSeconds <- sequentialRun$seconds
xMB <- 8 * size$n * size$p / 2^20
parSeconds <- parallelRuns$run$seconds
md(data.frame(
    figure = c("sequential select_variables(), s",
               sprintf("plan(multisession, workers = %d), s", workers),
               "speed-up (target at least 3)",
               "sum of the folds' learn_weights() + learn_curves() calls, s",
               "the ranking on all samples (one learn_weights() call), s",
               "sequential time / folds' calls (target at most 1.2)",
               sprintf("sequential, %d threads per task, s", workers),
               "results identical under every plan and thread count",
               "size of x, MB",
               "resident memory of a worker before the runs, MB",
               "peak resident memory per worker, MB (max over workers)",
               "peak minus memory before the runs / size of x"),
    value = c(format(seqSeconds, digits = 4), format(parSeconds, digits = 4),
              format(seqSeconds / parSeconds, digits = 3),
              format(foldCalls, digits = 4),
              format(callTimes$weights[1L], digits = 3),
              format(seqSeconds / foldCalls, digits = 4),
              format(threadedRun$seconds, digits = 4),
              as.character(sameResult),
              format(xMB, digits = 3),
              format(max(startMemory), digits = 4),
              format(max(peaks), digits = 4),
              format(max(peaks - startMemory) / xMB, digits = 3))))
cat(sprintf("\n%d learn_weights() and %d learn_curves() calls in the sequential run.\n",
            length(callTimes$weights), length(callTimes$curves)))
plan(sequential)
