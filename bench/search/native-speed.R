# Time to a ranking on one thread: learn_weights() at its defaults against
# ranger (impurity importance, defaults) on bench/lib/quality-data.R's hard
# design, n = 200, V = 1,000 / 10,000 / 50,000. The calls alternate, so that
# a machine shared with other work slows both alike; the table gives medians
# and minima of the repeats and the ratio of the medians.
#   Rscript bench/search/native-speed.R [REPEATS] [V,V,...]
# Run it with R_LIBS pointing at two builds of quill to compare them.
args <- commandArgs(trailingOnly = TRUE)
repeats <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L
sizes <- if (length(args) >= 2L) as.integer(strsplit(args[[2L]], ",")[[1L]]) else
    c(1000L, 10000L, 50000L)
suppressPackageStartupMessages(library(quill))
source("bench/lib/quality-data.R")

elapsed <- function(expr) system.time(expr)[["elapsed"]]

timeBoth <- function(V) {
    d <- hardDesign(200L, V, seed = 1L)
    quill <- ranger <- double(repeats)
    for (r in seq_len(repeats)) {
        set.seed(r)
        quill[r] <- elapsed(learn_weights(d$x, d$y, threads = 1L, verbose = FALSE))
        set.seed(r)
        ranger[r] <- elapsed(ranger::ranger(x = d$x, y = d$y, num.threads = 1L,
                                            importance = "impurity", verbose = FALSE))
    }
    data.frame(V = format(V, big.mark = ","), quill_median_s = median(quill),
               quill_min_s = min(quill), ranger_median_s = median(ranger),
               ranger_min_s = min(ranger), quill_over_ranger = median(quill) / median(ranger))
}

# The first calls load code and warm caches: kept out of the figures.
warm <- hardDesign(60L, 50L, seed = 2L)
invisible(learn_weights(warm$x, warm$y, threads = 1L, verbose = FALSE))
invisible(ranger::ranger(x = warm$x, y = warm$y, num.threads = 1L, verbose = FALSE))
rows <- do.call(rbind, lapply(sizes, timeBoth))
cat(sprintf("quill %s from %s, ranger %s; %d repeats; %s\n\n",
            packageVersion("quill"), dirname(find.package("quill")),
            packageVersion("ranger"), repeats, format(Sys.time(), "%Y-%m-%d %H:%M UTC", tz = "UTC")))
cat("|", paste(names(rows), collapse = " | "), "|\n")
cat("|", paste(rep("---", ncol(rows)), collapse = " | "), "|\n")
for (i in seq_len(nrow(rows)))
    cat("|", paste(vapply(rows[i, ], function(v) if (is.numeric(v)) format(signif(v, 3)) else v, ""),
                   collapse = " | "), "|\n")
