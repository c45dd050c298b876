# The whole call against ranger's on B3's data (bench/lib/quality-data.R: two
# classes, 20 shifts of 0.5-1.2 sd, the rest noise): learn_weights() at its
# defaults against ranger with 500 trees and impurity importance, on the
# same thread count, alternating call after call so that a busy machine
# slows both alike; medians of the repeats.
#   R_LIBS=LIB Rscript bench/native/call-speed.R [REPEATS] [NxV,...] [THREADS,...]
# (defaults 3; 200x10000,200x50000,200x200000,200x1000000,100x500000; 1,8).
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) dirname(normalizePath(file)) else "bench/native"
source(file.path(dirname(here), "lib", "common.R"))
source(file.path(dirname(here), "lib", "quality-data.R"))
suppressPackageStartupMessages(library(quill))
args <- commandArgs(trailingOnly = TRUE)
repeats <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L
shapes <- if (length(args) >= 2L) strsplit(args[[2L]], ",")[[1L]] else
    c("200x10000", "200x50000", "200x200000", "200x1000000", "100x500000")
threadCounts <- if (length(args) >= 3L) as.integer(strsplit(args[[3L]], ",")[[1L]]) else
    c(1L, 8L)

elapsed <- function(expr) system.time(expr)[["elapsed"]]
rows <- list()
for (shape in shapes) {
    size <- as.integer(strsplit(shape, "x", fixed = TRUE)[[1L]])
    data <- b3Design(size[[1L]], size[[2L]], seed = 1L)
    for (threads in threadCounts) {
        quill <- ranger <- double(repeats)
        for (r in seq_len(repeats)) {
            gc(FALSE)
            set.seed(r)
            quill[r] <- elapsed(learn_weights(data$x, data$y, threads = threads,
                                              verbose = FALSE))
            gc(FALSE)
            set.seed(r)
            ranger[r] <- elapsed(ranger::ranger(x = data$x, y = data$y, num.trees = 500,
                                                importance = "impurity",
                                                num.threads = threads, verbose = FALSE))
        }
        rows[[length(rows) + 1L]] <- data.frame(
            n = size[[1L]], V = format(size[[2L]], big.mark = ","), threads = threads,
            quill_s = stats::median(quill), ranger_s = stats::median(ranger),
            quill_over_ranger = stats::median(quill) / stats::median(ranger))
        message(sprintf("%s on %d threads: quill %.2f s, ranger %.2f s", shape, threads,
                    stats::median(quill), stats::median(ranger)))
    }
    rm(data)
}
rows <- do.call(rbind, rows)
cat(sprintf("\nquill %s from %s, ranger %s; %d repeats; %s\n\n",
            utils::packageVersion("quill"), dirname(find.package("quill")),
            utils::packageVersion("ranger"), repeats,
            format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC")))
cat("|", paste(names(rows), collapse = " | "), "|\n")
cat("|", paste(rep("---", ncol(rows)), collapse = " | "), "|\n")
for (i in seq_len(nrow(rows)))
    cat("|", paste(vapply(rows[i, ], function(v)
        if (is.numeric(v)) format(signif(v, 3)) else as.character(v), ""),
        collapse = " | "), "|\n")
})
