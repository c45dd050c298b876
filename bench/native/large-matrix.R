# learn_weights() on one matrix as large as the machine allows: makes an
# n x V matrix (random normal doubles, or whole numbers 1 to 100 as an
# integer matrix), then calls learn_weights() at its defaults and, for
# doubles, with score = "weights" (no screen: a sort order of every
# variable), and prints for each the time or the refusal and the peak
# above x (VmHWM after a reset, Linux).  Check `free -g` first: 2,000 x
# 1,000,000 doubles take 16 GB.
#   R_LIBS=LIB Rscript bench/native/large-matrix.R N V THREADS double|integer
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) normalizePath(file) else "bench/native/large-matrix.R"
source(file.path(dirname(dirname(here)), "lib", "common.R"))
suppressPackageStartupMessages(library(quill))

args <- commandArgs(TRUE)
if (length(args) != 4L)
    stop("usage: large-matrix.R N V THREADS double|integer")
n <- as.integer(args[1]); V <- as.integer(args[2]); threads <- as.integer(args[3])
kind <- match.arg(args[4], c("double", "integer"))

available <- function()
    as.numeric(gsub("[^0-9]", "", grep("^MemAvailable:", readLines("/proc/meminfo"),
                                       value = TRUE))) / 2^20
cat(sprintf("MemAvailable %.1f GB\n", available()))
set.seed(1)
made <- system.time({
    x <- if (kind == "integer") sample.int(100L, as.double(n) * V, TRUE)
         else stats::rnorm(as.double(n) * V)
    dim(x) <- c(n, V)
})[["elapsed"]]
y <- factor(rep(c("a", "b"), length.out = n))
cat(sprintf("x (%s) made in %.0f s, %.1f GB; MemAvailable now %.1f GB\n", typeof(x),
            made, as.numeric(utils::object.size(x)) / 2^30, available()))

run <- function(label, ...) {
    invisible(gc(FALSE))
    before <- procStatus("VmRSS")[["VmRSS"]]
    if (!resetPeak()) stop("this system does not reset the high-water mark")
    set.seed(1)
    said <- tryCatch({
        seconds <- system.time(learn_weights(x, y, threads = threads, verbose = FALSE,
                                             ...))[["elapsed"]]
        sprintf("ran in %.1f s", seconds)
    }, error = function(e) paste("refused:", conditionMessage(e)))
    peak <- procStatus("VmHWM")[["VmHWM"]] - before
    cat(sprintf("%s, n = %d, V = %d, %d threads: %s; peak above x %.0f MB\n", label, n, V,
                threads, said, peak / 2^20))
}
run("defaults")
if (kind == "double") run("score = \"weights\"", score = "weights")
})
