# What the formula method costs on wide data, against the matrix call on the
# same data: learn_weights(Class ~ ., data = df) and learn_weights(x, y),
# 100 samples, 10 trees, one iteration, so that the fixed costs of the call
# show. Each figure is the median of QUILL_BENCH_REPS runs (default 5);
# peak_MB is the process's peak resident memory during the call.
#   R_LIBS=LIB Rscript bench/search/formula.R   (prints the table and writes
#                                  bench/results/FORMULA-RESULTS.md)
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
benchDir <- if (length(file)) dirname(dirname(normalizePath(file))) else "bench"
source(file.path(benchDir, "lib", "common.R"))
suppressPackageStartupMessages(library(quill))
reps <- as.integer(Sys.getenv("QUILL_BENCH_REPS", "5"))
n <- 100L
peakOf <- function(expr, envir = parent.frame()) {
    gc(FALSE)
    ok <- resetPeak()
    eval(substitute(expr), envir)
    if (ok) procStatus("VmHWM")[[1L]] / 2^20 else NA_real_
}
rows <- list()
for (p in c(20000L, 50000L, 100000L)) {
    sim <- simulate_wide(n = n, p = p, informative = 10, seed = 1)
    df <- data.frame(Class = sim$y, sim$x)
    settings <- list(trees = 10, iterations = 1, check_period = 0,
                     verbose = FALSE)
    viaMatrix <- function() do.call(learn_weights, c(list(sim$x, sim$y), settings))
    viaFormula <- function() do.call(learn_weights,
                                     c(list(Class ~ ., data = df), settings))
    viaFormula()
    for (how in c("matrix", "formula")) {
        run <- if (how == "matrix") viaMatrix else viaFormula
        t <- medianTime(run(), reps)
        rows[[length(rows) + 1L]] <- data.frame(
            variables = p, call = how, median_s = round(t, 3),
            fastest_s = round(min(attr(t, "times")), 3),
            x_MB = round(8 * n * p / 2^20, 1),
            peak_MB = round(peakOf(run()), 1))
    }
}
out <- do.call(rbind, rows)
print(out, row.names = FALSE)
md <- c("# Formula against matrix call",
        "",
        sprintf("Made by `Rscript bench/search/formula.R` on %s; %d samples, 10 trees, one iteration, medians of %d runs; R %s.",
                format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC"), n,
                reps, getRversion()),
        "`learn_weights(Class ~ ., data = df)` against `learn_weights(x, y)` on the same data.",
        "",
        paste("|", paste(names(out), collapse = " | "), "|"),
        paste("|", paste(rep("---", ncol(out)), collapse = " | "), "|"),
        apply(out, 1L, function(r) paste("|", paste(trimws(r), collapse = " | "), "|")))
writeLines(md, file.path(benchDir, "results", "FORMULA-RESULTS.md"))
})
