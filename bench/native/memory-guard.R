# The memory guard's estimate beside the measured peak: every case runs in
# a fresh R process, which makes its data, resets the high-water mark of
# its memory (Linux: /proc/self/clear_refs), makes the call and reads the
# peak (VmHWM) above what it held before; beside it the need the guard
# counts for the same call (quill:::weightsNeed() and its kin). Workers of
# a multisession plan report their own peaks, added to the caller's. The
# file-backed case needs bigstatsr.
#   R_LIBS=LIB Rscript bench/native/memory-guard.R [CASE,...]
# (default: every case but screen_futures_1m, which peaks at about 5 GB;
# QUILL_BENCH_QUICK=1 the small ones). Cases use QUILL_BENCH_THREADS
# threads, at most 4 (the default); the largest holds 1.6 GB of data.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) normalizePath(file) else "bench/native/memory-guard.R"
source(file.path(dirname(dirname(here)), "lib", "common.R"))

cases <- list(
    wide_1m = list(n = 200, V = 1e6, call = "weights"),
    unnamed_1m = list(n = 50, V = 1e6, call = "weights", names = FALSE),
    samples_2000 = list(n = 2000, V = 50000, call = "weights"),
    no_screen = list(n = 1000, V = 20000, call = "weights",
                     settings = list(zoom_size = 20000, trees = 2000)),
    kept_trees = list(n = 500, V = 10000, call = "weights", quick = TRUE,
                      settings = list(keep_all_trees = TRUE, keep_bag_counts = TRUE)),
    sequential_screen = list(n = 200, V = 200000, call = "weights",
                             settings = list(rng = "sequential")),
    integer_x = list(n = 200, V = 200000, call = "weights", kind = "integer"),
    fbm_file = list(n = 200, V = 200000, call = "weights", kind = "fbm"),
    screen_futures = list(n = 200, V = 200000, call = "weights", workers = 2),
    screen_futures_1m = list(n = 200, V = 1e6, call = "weights", workers = 2,
                             named_only = TRUE),
    frame_x = list(n = 200, V = 50000, call = "weights", kind = "frame", quick = TRUE),
    curves_test = list(n = 200, V = 1000, call = "curves", test = 50000, quick = TRUE),
    selection_small = list(n = 100, V = 20000, call = "selection", quick = TRUE),
    selection = list(n = 100, V = 100000, call = "selection"),
    selection_workers = list(n = 100, V = 100000, call = "selection", workers = 2))

runCase <- function(name) {
    case <- cases[[name]]
    threads <- min(4L, as.integer(Sys.getenv("QUILL_BENCH_THREADS", "4")))
    suppressPackageStartupMessages(library(quill))
    set.seed(1)
    x <- matrix(stats::rnorm(case$n * case$V), case$n, case$V)
    y <- factor(rep(c("a", "b"), length.out = case$n))
    x[y == "b", 1:20] <- x[y == "b", 1:20] + 1
    if (!isFALSE(case$names)) colnames(x) <- sprintf("V%d", seq_len(case$V))
    if (identical(case$kind, "integer")) x <- round(10 * x) + 0L
    if (identical(case$kind, "integer")) storage.mode(x) <- "integer"
    if (identical(case$kind, "frame")) x <- as.data.frame(x)
    if (identical(case$kind, "fbm")) {
        x <- bigstatsr::as_FBM(x, backingfile = tempfile("memory-guard"))
        on.exit(unlink(x$backingfile))
    }
    xtest <- if (!is.null(case$test))
        matrix(stats::rnorm(case$test * case$V), case$test, case$V,
               dimnames = list(NULL, colnames(x)))
    ytest <- if (!is.null(case$test)) factor(rep(c("a", "b"), length.out = case$test))
    ns <- asNamespace("quill")
    # the selection's tasks share 4 threads
    options(quill.threads = if (is.null(case$workers)) threads else threads %/% case$workers)
    if (!is.null(case$workers))
        future::plan(future::multisession, workers = case$workers)
    settings <- c(case$settings, if (!identical(case$settings$rng, "sequential"))
                                     list(threads = threads))
    estimate <- local({
        d <- ns$prepareTraining(x, y)
        conversion <- if (is.data.frame(x)) sum(ns$conversionNeed(x, "x")) else 0
        switch(case$call,
            weights = conversion + sum(ns$weightsNeed(d, ns$weightsSettings(
                d, ns$askWeights(replace(ns$weightsDefaults, names(settings), settings))))),
            curves = {
                test <- ns$prepareTest(xtest, ytest, d, levels(d$y))
                given <- list(threads = threads)
                a <- ns$askCurves(replace(ns$curvesDefaults, names(given), given))
                conversion + sum(ns$curvesNeed(d, test, ns$curvesSettings(d, test, a)))
            },
            selection = {
                s <- ns$selectionSettings(d, ns$selectionDefaults, list())
                sum(ns$selectionNeed(d, s))
            })
    })
    workerPeak <- function(reset) {
        if (is.null(case$workers)) return(0)
        peaks <- future.apply::future_lapply(seq_len(case$workers), function(i) {
            Sys.sleep(1)
            # quill and the packages it loads in a task are not the call's memory
            if (reset) {
                suppressPackageStartupMessages(library(quill))
                invisible(gc(FALSE))
                cat("5", file = "/proc/self/clear_refs")
            }
            status <- readLines("/proc/self/status")
            kb <- function(f) as.numeric(gsub("[^0-9]", "", grep(f, status, value = TRUE)))
            c(pid = Sys.getpid(), rss = kb("^VmRSS:"), hwm = kb("^VmHWM:"))
        })
        peaks <- do.call(rbind, peaks)
        stopifnot(anyDuplicated(peaks[, "pid"]) == 0L)
        sum(peaks[, if (reset) "rss" else "hwm"]) * 1024
    }
    # the packages a selection loads on its first call are not its memory
    for (package in c("future.apply", "progressr", "parallelly"))
        loadNamespace(package)
    workersBefore <- workerPeak(TRUE)
    invisible(gc(FALSE))
    before <- procStatus("VmRSS")[["VmRSS"]]
    if (!resetPeak()) stop("this system does not reset the high-water mark")
    set.seed(2)
    seconds <- system.time(fit <- switch(case$call,
        weights = do.call(learn_weights, c(list(x, y, verbose = FALSE), settings)),
        curves = learn_curves(x, y, xtest, ytest, score = seq_len(case$V), threads = threads),
        selection = select_variables(x, y, verbose = FALSE)))[["elapsed"]]
    peak <- procStatus("VmHWM")[["VmHWM"]] - before
    workers <- workerPeak(FALSE) - workersBefore
    if (case$call == "selection" && !is.null(fit$confirmation)) {
        d <- ns$prepareTraining(x, y)
        estimate <- estimate + sum(ns$confirmationNeed(
            d, names(fit$confirmation$score), fit$settings$weights, threads))
    }
    if (workers > 0)
        message(sprintf("%s: the caller %.0f MB, its workers %.0f MB", name, peak / 2^20,
                        workers / 2^20))
    cat(sprintf("ROW|%s|%d|%s|%s|%.0f|%.0f|%.0f|%.1f\n", name, case$n,
                format(case$V, big.mark = ",", scientific = FALSE),
                if (is.null(case$workers)) "sequential" else
                    paste(case$workers, "multisession workers"),
                if (inherits(x, "FBM")) 0 else as.numeric(utils::object.size(x)) / 2^20, estimate / 2^20,
                (peak + workers) / 2^20, seconds))
}

args <- commandArgs(trailingOnly = TRUE)
if (length(args) == 2L && args[[1L]] == "--case")
    return(invisible(runCase(args[[2L]])))
quick <- nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
chosen <- if (length(args)) strsplit(args[[1L]], ",")[[1L]]
          else if (quick) names(cases)[vapply(cases, function(k) isTRUE(k$quick), NA)]
          else names(cases)[!vapply(cases, function(k) isTRUE(k$named_only), NA)]
rows <- list()
for (name in chosen) {
    out <- system2(file.path(R.home("bin"), "Rscript"), c(shQuote(here), "--case", name),
                   stdout = TRUE, stderr = TRUE)
    row <- grep("^ROW\\|", out, value = TRUE)
    for (line in grep(": the caller ", out, value = TRUE)) message(line)
    if (!length(row)) {
        message(name, " failed:\n", paste(utils::tail(out, 5), collapse = "\n"))
        next
    }
    f <- strsplit(row, "|", fixed = TRUE)[[1L]][-1L]
    rows[[length(rows) + 1L]] <- f
    message(paste(f, collapse = " "))
}
cat(sprintf("quill %s from %s; %s\n\n", utils::packageVersion("quill"),
            dirname(find.package("quill")), format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC")))
cat("| case | n | V | plan | x MB | estimate MB | peak above the session MB | peak / estimate | s |\n")
cat("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n")
for (f in rows)
    cat(sprintf("| %s | %s | %s | %s | %s | %s | %s | %.2f | %s |\n", f[1], f[2], f[3], f[4],
                f[5], f[6], f[7], as.numeric(f[7]) / as.numeric(f[6]), f[8]))
})
