# Benchmark of quill against ranger and randomForest; prints a table and
# writes bench/results/RESULTS.md.   make bench   (or: Rscript bench/run.R)
#
# Environment: QUILL_BENCH_REPS (repetitions per figure, default 5, at most 3
# for B3; medians are reported), QUILL_BENCH_QUICK=1 (small sizes, to try the harness),
# QUILL_BENCH_THREADS (B3's many-thread count, default 8, at most the cores).
# quill is taken from the library path (R_LIBS); ranger and randomForest are
# optional: a missing peer leaves its rows empty.
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(normalizePath(file)) else "bench"
source(file.path(benchDir, "lib", "common.R"))
suppressPackageStartupMessages(library(quill))

reps <- as.integer(Sys.getenv("QUILL_BENCH_REPS", "5"))
# B3's randomForest fit takes half a minute, so B3 repeats at most 3 times.
reps3 <- min(reps, 3L)
quick <- nzchar(Sys.getenv("QUILL_BENCH_QUICK"))
hasPeer <- function(p) requireNamespace(p, quietly = TRUE)
peers <- c(ranger = hasPeer("ranger"), randomForest = hasPeer("randomForest"))
cores <- suppressWarnings(as.integer(system2("nproc", stdout = TRUE)))
cpu <- tryCatch({
    m <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)
    if (length(m)) sub("^model name\\s*:\\s*", "", m[[1L]]) else NA_character_
}, error = function(e) NA_character_)
started <- Sys.time()
say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }

## ---- B1: one tree, equal work -------------------------------------------
b1n <- if (quick) 400L else 2000L
b1V <- 40L
b1trees <- if (quick) 20L else 200L
say(sprintf("B1: n = %d, %d variables, %d trees, %d reps", b1n, b1V, b1trees,
            reps))
d1 <- makeWide(b1n, b1V, informative = 1:10, shift = 0.5, seed = 11L)
xt1 <- t(d1$x)                               # samples in rows, for the peers
colnames(xt1) <- paste0("v", seq_len(b1V))
y1 <- factor(d1$y)
prior1 <- rep(2 / b1n, 2L)
cap1 <- 2L * b1n - 1L
learn1 <- function() runLearn(d1$x, d1$y, trees = b1trees, varsPerTree = b1V,
                              topVarCount = b1V, classPrior = prior1,
                              nodeCapacity = cap1)
# The fixed-ranking entry takes an empty test set; fall back to one sample
# if this build refuses that.
probe <- tryCatch({ learn1(); NULL }, error = function(e) conditionMessage(e))
if (!is.null(probe)) {
    say("  classLearn without a test set refused (", probe,
        "); using one test sample")
    learn1 <- function() runLearn(d1$x, d1$y, trees = b1trees,
                                  varsPerTree = b1V, topVarCount = b1V,
                                  classPrior = prior1, nodeCapacity = cap1,
                                  testX = d1$x[, 1L], testLabel = d1$y[1L])
}
fit1 <- learn1()
b1nodes <- mean(fit1$treeNodeCount)
b1 <- list(quill = medianTime(learn1(), reps))
if (peers[["ranger"]])
    b1$ranger <- medianTime(ranger::ranger(x = xt1, y = y1, num.trees = b1trees,
                                           mtry = b1V, replace = FALSE,
                                           sample.fraction = 1,
                                           min.node.size = 1, num.threads = 1,
                                           verbose = FALSE), reps)
if (peers[["randomForest"]])
    b1$randomForest <- medianTime(suppressWarnings(
        randomForest::randomForest(x = xt1, y = y1, ntree = b1trees,
                                   mtry = b1V, replace = FALSE,
                                   sampsize = b1n, nodesize = 1)), reps)
b1rows <- do.call(rbind, lapply(names(b1), function(p) data.frame(
    package = p, total_s = b1[[p]], ms_per_tree = 1000 * b1[[p]] / b1trees,
    quill_over_peer = if (p == "quill") NA_real_ else b1$quill / b1[[p]])))
print(b1rows, digits = 4, row.names = FALSE)

## ---- B2: scaling with the number of variables ---------------------------
b2V <- if (quick) c(1000L, 5000L) else c(1000L, 10000L, 50000L)
b2iter <- if (quick) 2L else 5L
rscript <- file.path(R.home("bin"), "Rscript")
worker <- file.path(benchDir, "lib", "b2-call.R")
b2call <- function(V, iterations, seed, layout = "matrix", rng = "streams") {
    out <- system2(rscript, c(shQuote(worker), V, iterations, seed, layout, rng),
                   stdout = TRUE, stderr = TRUE)
    line <- grep("^B2CALL ", out, value = TRUE)
    if (length(line) != 1L)
        stop("B2 worker failed for V = ", V, ":\n", paste(out, collapse = "\n"))
    f <- as.numeric(strsplit(line, " ")[[1L]][-1L])
    list(elapsed = f[[3L]], rss = f[[4L]], peak = f[[5L]], xBytes = f[[6L]],
         reset = f[[7L]] == 1)
}
b2row <- function(V, layout = "matrix", rng = "streams", iterations = b2iter) {
    runs <- lapply(seq_len(reps), function(r) b2call(V, iterations, 100L + r,
                                                     layout, rng))
    el <- vapply(runs, `[[`, 0, "elapsed")
    added <- vapply(runs, function(r) r$peak - r$rss, 0)
    row <- data.frame(V = V, x = layout, rng = rng, iterations = iterations,
                      total_s = stats::median(el), fastest_s = min(el),
                      ms_per_tree = 1000 * stats::median(el) / (100 * iterations),
                      x_MB = runs[[1L]]$xBytes / 2^20,
                      added_MB = stats::median(added) / 2^20,
                      added_over_x = stats::median(added) / runs[[1L]]$xBytes,
                      peak_reset = all(vapply(runs, `[[`, NA, "reset")))
    print(row, digits = 4, row.names = FALSE)
    row
}
say(sprintf("B2: score = weights, n = 200, vars_per_tree = 50, 100 trees, %d iterations, %d reps",
            b2iter, reps))
Vmax <- max(b2V)
b2rows <- do.call(rbind, lapply(b2V, b2row))
b2ratio <- b2rows$total_s[nrow(b2rows)] / b2rows$total_s[1L]
b2extra <- rbind(b2row(min(b2V), rng = "sequential"), b2row(Vmax, rng = "sequential"),
                 b2row(Vmax, layout = "frame"), b2row(Vmax, iterations = 1L))
b2seqRatio <- b2extra$total_s[2L] / b2extra$total_s[1L]
b2growth <- (b2rows$added_MB[nrow(b2rows)] - b2extra$added_MB[4L]) / (b2iter - 1L)

## ---- B3: time to a ranking on wide data, on 1 and 8 threads --------------
b3n <- 200L
b3V <- if (quick) 2000L else 10000L
b3threads <- c(1L, min(as.integer(Sys.getenv("QUILL_BENCH_THREADS", "8")),
                      cores))
b3inf <- 1:20
b3shift <- seq(0.5, 1.2, length.out = length(b3inf))
say(sprintf("B3: n = %d, V = %d, %d informative variables, %d reps", b3n,
            b3V, length(b3inf), reps3))
d3 <- makeWideSamples(b3n, b3V, informative = b3inf, shift = b3shift, seed = 33L)
xt3 <- d3$x
colnames(xt3) <- paste0("v", seq_len(b3V))
y3 <- factor(d3$y)
rm(d3)
top20 <- function(score) sum(order(score, decreasing = TRUE)[1:20] %in% b3inf)
b3row <- function(package, threads, time, hits, iterations = NA_integer_)
    data.frame(package = package, threads = threads, time_s = time,
               informative_in_top20 = hits, iterations = iterations)
b3rows <- NULL
for (k in b3threads) {
    fit <- NULL
    t <- medianTime({ set.seed(3); fit <- learn_weights(xt3, y3, threads = k,
                                                        verbose = FALSE) }, reps3)
    ## the fit's own ranking, by the score it ranked with (the weights only
    ## when score = "weights")
    b3rows <- rbind(b3rows, b3row("quill", k, t,
                                  sum(fit$ranking[1:20] %in% colnames(xt3)[b3inf]),
                                  fit$iterations_run))
    if (peers[["ranger"]]) {
        rg <- NULL
        t <- medianTime(rg <- ranger::ranger(x = xt3, y = y3, importance = "impurity",
                                             num.threads = k, verbose = FALSE), reps3)
        b3rows <- rbind(b3rows, b3row("ranger", k, t,
                                      top20(rg$variable.importance[colnames(xt3)])))
    }
}
if (peers[["randomForest"]]) {
    rf <- NULL
    t <- medianTime(rf <- randomForest::randomForest(xt3, y3), reps3)
    b3rows <- rbind(b3rows, b3row("randomForest", 1L, t,
                                  top20(rf$importance[colnames(xt3), "MeanDecreaseGini"])))
}
print(b3rows, digits = 4, row.names = FALSE)
b3time <- function(p, k) b3rows$time_s[b3rows$package == p & b3rows$threads == k]
b3many <- max(b3threads)

## ---- report ---------------------------------------------------------------
fmtTable <- function(df) {
    cells <- lapply(df, function(col) {
        if (!is.numeric(col)) return(as.character(col))
        vapply(col, function(v) {
            if (is.na(v)) ""
            else if (v == round(v) && abs(v) < 1e15) format(v, big.mark = ",")
            else format(signif(v, 4), scientific = FALSE, drop0trailing = TRUE)
        }, "")
    })
    c(paste("|", paste(names(df), collapse = " | "), "|"),
      paste("|", paste(rep("---", ncol(df)), collapse = " | "), "|"),
      paste("|", do.call(paste, c(cells, sep = " | ")), "|"))
}
ver <- function(p) if (hasPeer(p)) as.character(utils::packageVersion(p))
                   else "not installed"
b1rf <- if (!is.null(b1$randomForest)) b1$quill / b1$randomForest else NA
lines <- c(
    "# Benchmark results", "",
    sprintf("Made by `make bench` (bench/run.R) on %s UTC; medians of %d runs per figure (B3: %d)%s.",
            format(Sys.time(), "%Y-%m-%d %H:%M", tz = "UTC"), reps, reps3,
            if (quick) ", QUICK sizes" else ""), "",
    sprintf("- Machine: %s cores (nproc), %s", cores, cpu),
    sprintf("- %s; quill %s, ranger %s, randomForest %s", R.version.string,
            ver("quill"), ver("ranger"), ver("randomForest")),
    "- One thread unless a table says otherwise (B3).", "",
    "## B1: one tree, equal work", "",
    sprintf(paste("Two balanced classes, n = %d, %d variables (10 of them shifted by 0.5 sd), %d trees.",
                  "quill: `classLearn`, all samples, the fixed list of all %d variables",
                  "(varsPerTree = topVarCount = %d), class priors 2/n (minNodeSize 1, trees grown to purity),",
                  "node capacity 2n - 1, no test set. ranger: mtry = %d, replace = FALSE, sample.fraction = 1,",
                  "min.node.size = 1. randomForest: mtry = %d, replace = FALSE, sampsize = n, nodesize = 1.",
                  "Mean nodes per quill tree: %.0f."),
            b1n, b1V, b1trees, b1V, b1V, b1V, b1V, b1nodes), "",
    fmtTable(b1rows), "",
    sprintf("quill / randomForest time per tree: %s (target at most 0.5).",
            formatC(b1rf, digits = 3, format = "fg")), "",
    "## B2: scaling with the number of variables", "",
    sprintf(paste("`learn_weights()` on a numeric matrix (samples in rows, no column names),",
                  "score = \"weights\" (the weighting run alone, without the screen of",
                  "wide data), n = 200, 2 classes, vars_per_tree = 50, 100 trees, %d iterations,",
                  "check_period = 0, one thread. Each call runs in a fresh Rscript;",
                  "added_MB is the process's peak resident memory during the call (VmHWM,",
                  "reset just before it) minus the resident memory before it."), b2iter), "",
    fmtTable(b2rows), "",
    sprintf("time(V = %d) / time(V = %d) = %.2f on medians, %.2f on the fastest runs (target at most 2.0).",
            Vmax, min(b2V), b2ratio,
            b2rows$fastest_s[nrow(b2rows)] / b2rows$fastest_s[1L]),
    sprintf("Added memory / size of x at V = %d: %.2f from a matrix (target at most 1.5), %.2f from a data frame (target at most 2.5).",
            Vmax, b2rows$added_over_x[nrow(b2rows)], b2extra$added_over_x[3L]),
    "", "The same calls with R's own stream (`rng = \"sequential\"`), from a data frame, and with one iteration:", "",
    fmtTable(b2extra), "",
    sprintf("With rng = \"sequential\": time(V = %d) / time(V = %d) = %.2f. Memory growth per iteration at V = %d: %.1f MB.",
            Vmax, min(b2V), b2seqRatio, Vmax, b2growth), "",
    "## B3: time to a ranking on wide data", "",
    sprintf(paste("n = %d, V = %d, 20 informative variables (class mean shifts 0.5 to 1.2 sd).",
                  "quill: `learn_weights()` at its defaults (verbose = FALSE); ranger: impurity",
                  "importance, defaults; randomForest: defaults, MeanDecreaseGini, one thread.",
                  "Same thread count for quill and ranger. Column informative_in_top20: how many",
                  "of the 20 informative variables rank in the top 20 (quill: its ranking by the",
                  "score it ranked with)."), b3n, b3V), "",
    fmtTable(b3rows), "",
    sprintf("quill on %d threads / on 1 thread: %.2f (target at most 0.3). quill / ranger on %d threads: %.2f (target at most 1).",
            b3many, b3time("quill", b3many) / b3time("quill", 1L), b3many,
            if (peers[["ranger"]]) b3time("quill", b3many) / b3time("ranger", b3many) else NA), "",
    sprintf("Total benchmark time: %.1f min.",
            as.numeric(difftime(Sys.time(), started, units = "mins"))), "",
    "Ranking quality and the real data sets: bench/results/quality-results.md (bench/quality.R).")
out <- file.path(benchDir, "results", "RESULTS.md")
writeLines(lines, out)
say("")
writeLines(lines)
say("written to ", out)
})
