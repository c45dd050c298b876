# Runs the whole testthat suite against the installed quill package and
# closes with one plain "N passed, N failed, N skipped" line.
#   Rscript .ci/run-tests.R [TESTDIR]
# The installed package is found through R_LIBS / .libPaths(); the exit
# status is non-zero when any expectation failed, any test errored, or no
# test ran at all (a suite that runs nothing must not pass silently).
args <- commandArgs(trailingOnly = TRUE)
test_dir <- if (length(args) >= 1L) args[[1L]] else "tests/testthat"
if (!dir.exists(test_dir)) {
    cat("no test folder at", test_dir, "\n")
    quit(status = 1L)
}
# This is a developer / CI run, not CRAN's: tests guarded by skip_on_cran()
# (interrupts in a second session, resident-memory checks) run too.
if (!nzchar(Sys.getenv("NOT_CRAN"))) Sys.setenv(NOT_CRAN = "true")
suppressPackageStartupMessages(library(testthat))
cat("quill from", dirname(find.package("quill")), "\n")

reporter <- SummaryReporter$new(max_reports = Inf)
# An error outside any test (a helper file that does not run, a package
# that does not load) ends test_dir itself; it still counts as a failure.
results <- tryCatch(
    testthat::test_dir(test_dir, package = "quill", load_package = "installed",
                       reporter = reporter, stop_on_failure = FALSE,
                       stop_on_warning = FALSE),
    error = function(e) {
        cat("\nthe test run stopped:", conditionMessage(e), "\n")
        NULL
    })
if (is.null(results)) {
    cat("0 passed, 1 failed\n")
    quit(status = 1L)
}
df <- as.data.frame(results)

n_passed <- sum(df$passed)
n_failed <- sum(df$failed) + sum(df$error)
n_skipped <- sum(df$skipped)
n_warned <- sum(df$warning)
cat(sprintf("\n%d test blocks in %d files, %d expectations, %d warnings, %.1f s\n",
            nrow(df), length(unique(df$file)), sum(df$nb), n_warned,
            sum(df$real)))
slowest <- head(df[order(-df$real), c("file", "test", "real")], 5L)
if (nrow(slowest)) {
    cat("slowest blocks:\n")
    for (i in seq_len(nrow(slowest)))
        cat(sprintf("  %6.1f s  %s: %s\n", slowest$real[i], slowest$file[i],
                    slowest$test[i]))
}
cat(sprintf("%d passed, %d failed, %d skipped\n", n_passed, n_failed, n_skipped))
if (n_failed > 0L) quit(status = 1L)
if (nrow(df) == 0L || n_passed == 0L) {
    cat("no test ran\n")
    quit(status = 1L)
}
