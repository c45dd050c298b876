# The screen's time beside its floor (bench/native/screen_floor.cpp: the
# same trees with nothing else), on the data of B3 (bench/lib/quality-data.R:
# two classes, 20 shifts of 0.5-1.2 sd, the rest noise), n = 200. The
# screen is the native kernel of learn_weights() at its settings there,
# called alone (quill:::screenKernel); the two alternate, repeat after
# repeat, so that a busy machine slows both alike. Medians of the repeats.
#   R_LIBS=LIB Rscript bench/native/screen-floor.R [REPEATS] [V,V,...] [THREADS,...]
# (defaults 3, 50000,1000000 and 1,8; V = 1,000,000 holds 1.6 GB of data).
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) dirname(normalizePath(file)) else "bench/native"
source(file.path(dirname(here), "lib", "common.R"))
source(file.path(dirname(here), "lib", "quality-data.R"))
suppressPackageStartupMessages(library(quill))
args <- commandArgs(trailingOnly = TRUE)
repeats <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L
sizes <- if (length(args) >= 2L) as.integer(strsplit(args[[2L]], ",")[[1L]]) else
    c(50000L, 1000000L)
threadCounts <- if (length(args) >= 3L) as.integer(strsplit(args[[3L]], ",")[[1L]]) else
    c(1L, 8L)
floorLibrary <- system2(file.path(here, "build-floor.sh"), stdout = TRUE)
dyn.load(floorLibrary)
n <- 200L
trees <- 5L # screen_listings at its default

rows <- list()
for (V in sizes) {
    data <- b3Design(n, V, seed = 1L)
    d <- list(x = data$x, y = data$y, K = 2L)
    zeroOne <- as.integer(data$y) - 1L
    # What learn_weights() hands the kernel for these data.
    settings <- quill:::screenSettings(trees, max_splits = n - 1L)
    for (threads in threadCounts) {
        screen <- floorTimes <- double(repeats)
        for (r in seq_len(repeats)) {
            gc(FALSE)
            floorTimes[r] <- system.time(
                .Call("screen_floor", data$x, zeroOne, trees, threads, r))[["elapsed"]]
            set.seed(r)
            screen[r] <- system.time(
                quill:::screenKernel(d, seq_len(V), settings, threads))[["elapsed"]]
        }
        rows[[length(rows) + 1L]] <- data.frame(
            V = format(V, big.mark = ","), threads = threads,
            floor_s = stats::median(floorTimes), screen_s = stats::median(screen),
            screen_over_floor = stats::median(screen) / stats::median(floorTimes),
            screen_us_per_variable = 1e6 * stats::median(screen) / V)
    }
    rm(data, d)
}
rows <- do.call(rbind, rows)
cat(sprintf("quill %s from %s; n = %d, %d trees per variable; %d repeats; %s\n\n",
            utils::packageVersion("quill"), dirname(find.package("quill")), n, trees,
            repeats, format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC")))
cat("|", paste(names(rows), collapse = " | "), "|\n")
cat("|", paste(rep("---", ncol(rows)), collapse = " | "), "|\n")
for (i in seq_len(nrow(rows)))
    cat("|", paste(vapply(rows[i, ], function(v)
        if (is.numeric(v)) format(signif(v, 3)) else as.character(v), ""),
        collapse = " | "), "|\n")
})
