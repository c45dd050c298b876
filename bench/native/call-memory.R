# learn_weights()'s peak memory above the session's (VmHWM after a reset of
# the high-water mark, Linux), beside the size of x, on B3's data.
#   R_LIBS=LIB Rscript bench/native/call-memory.R [N] [V] [THREADS]
# (defaults 200, 1000000, 4).
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) dirname(normalizePath(file)) else "bench/native"
source(file.path(dirname(here), "lib", "common.R"))
source(file.path(dirname(here), "lib", "quality-data.R"))
suppressPackageStartupMessages(library(quill))
args <- as.integer(commandArgs(trailingOnly = TRUE))
n <- if (length(args) >= 1L) args[[1L]] else 200L
V <- if (length(args) >= 2L) args[[2L]] else 1000000L
threads <- if (length(args) >= 3L) args[[3L]] else 4L
data <- b3Design(n, V, seed = 1L)
invisible(gc(FALSE))
before <- procStatus("VmRSS")[["VmRSS"]]
if (!resetPeak()) stop("this system does not reset the high-water mark")
set.seed(1)
fit <- learn_weights(data$x, data$y, threads = threads, verbose = FALSE)
above <- procStatus("VmHWM")[["VmHWM"]] - before
xBytes <- as.numeric(utils::object.size(data$x))
cat(sprintf("quill %s from %s; n = %d, V = %s, %d threads: x %.0f MB, peak above the session %.0f MB (%.2f x)\n",
            utils::packageVersion("quill"), dirname(find.package("quill")), n,
            format(V, big.mark = ","), threads, xBytes / 2^20, above / 2^20, above / xBytes))
})
