# learn_weights() at its defaults on B3's data (n = 200), one build of quill
# against another: each call runs in a fresh R process on the build's
# library, the two builds alternating call after call, so that a busy
# machine slows both alike; medians of the repeats, and B3's hits (the 20
# informative variables among the top 20) of the first repeat.
#   Rscript bench/native/builds-speed.R LIB_A LIB_B [REPEATS] [V,...] [THREADS,...]
# (defaults 3, 50000,1000000 and 1,8).
local({
file <- sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE))
here <- if (length(file)) dirname(normalizePath(file)) else "bench/native"
args <- commandArgs(trailingOnly = TRUE)
libraries <- args[1:2]
repeats <- if (length(args) >= 3L) as.integer(args[[3L]]) else 3L
sizes <- if (length(args) >= 4L) as.integer(strsplit(args[[4L]], ",")[[1L]]) else
    c(50000L, 1000000L)
threadCounts <- if (length(args) >= 5L) as.integer(strsplit(args[[5L]], ",")[[1L]]) else
    c(1L, 8L)
call <- tempfile(fileext = ".R")
writeLines(c(
    "suppressPackageStartupMessages(library(quill))",
    sprintf("source('%s')", file.path(dirname(here), "lib", "common.R")),
    sprintf("source('%s')", file.path(dirname(here), "lib", "quality-data.R")),
    "a <- as.integer(commandArgs(TRUE))",
    "d <- b3Design(200L, a[1], seed = 1L)",
    "gc(FALSE); set.seed(a[3])",
    "t <- system.time(f <- learn_weights(d$x, d$y, threads = a[2], verbose = FALSE))[['elapsed']]",
    "cat(t, sum(head(f$ranking, 20) %in% d$kinds$shift), '\\n')"), call)
once <- function(library, V, threads, r) {
    out <- system2(file.path(R.home("bin"), "Rscript"), c(call, V, threads, r),
                   env = paste0("R_LIBS=", library), stdout = TRUE)
    as.numeric(strsplit(trimws(out[length(out)]), " ")[[1L]])
}
rows <- list()
for (V in sizes) for (threads in threadCounts) {
    runs <- array(NA_real_, c(repeats, 2L, 2L))
    for (r in seq_len(repeats)) for (b in 1:2)
        runs[r, b, ] <- once(libraries[[b]], V, threads, r)
    rows[[length(rows) + 1L]] <- data.frame(
        V = format(V, big.mark = ","), threads = threads,
        a_s = stats::median(runs[, 1L, 1L]), b_s = stats::median(runs[, 2L, 1L]),
        b_over_a = stats::median(runs[, 2L, 1L]) / stats::median(runs[, 1L, 1L]),
        a_hits = runs[1L, 1L, 2L], b_hits = runs[1L, 2L, 2L])
}
rows <- do.call(rbind, rows)
cat(sprintf("a = %s, b = %s; %d repeats; %s\n\n", libraries[[1L]], libraries[[2L]], repeats,
            format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC")))
cat("|", paste(names(rows), collapse = " | "), "|\n")
cat("|", paste(rep("---", ncol(rows)), collapse = " | "), "|\n")
for (i in seq_len(nrow(rows)))
    cat("|", paste(vapply(rows[i, ], function(v)
        if (is.numeric(v)) format(signif(v, 3)) else as.character(v), ""),
        collapse = " | "), "|\n")
})
