# Compares the rankings of builds run by bench/quality.R on the same seeds
# (QUILL_QUALITY_LABEL=screen-BUILD, QUILL_QUALITY_METHODS=quill_defaults):
# per design and size, the mean recall of each build and its paired
# difference to the first build, with its standard error; per real set and
# top count, the held-out error likewise (paired by repeat and fold).
#   Rscript bench/native/screen-compare.R RUNSDIR BUILD BUILD...
local({
args <- commandArgs(trailingOnly = TRUE)
dir <- args[[1L]]
builds <- args[-1L]
read <- function(build, part) {
    path <- file.path(dir, sprintf("screen-%s-%s.csv", build, part))
    rows <- utils::read.csv(path)
    rows$build <- build
    rows
}
paired <- function(rows, keys, value, by, lowerIsBetter = FALSE) {
    base <- rows[rows$build == builds[[1L]], c(keys, by, value)]
    out <- list()
    for (b in builds[-1L]) {
        other <- rows[rows$build == b, c(keys, by, value)]
        m <- merge(base, other, by = c(keys, by), suffixes = c(".base", ".other"))
        d <- m[[paste0(value, ".other")]] - m[[paste0(value, ".base")]]
        groups <- split(seq_len(nrow(m)), m[by], drop = TRUE)
        for (g in names(groups)) {
            i <- groups[[g]]
            out[[length(out) + 1L]] <- data.frame(
                m[i[1L], by, drop = FALSE], build = b,
                base = mean(m[[paste0(value, ".base")]][i]),
                other = mean(m[[paste0(value, ".other")]][i]),
                difference = mean(d[i]), se = stats::sd(d[i]) / sqrt(length(i)),
                row.names = NULL)
        }
    }
    out <- do.call(rbind, out)
    gain <- if (lowerIsBetter) -out$difference else out$difference
    out$beyond_se <- ifelse(gain < -out$se, "loss", ifelse(gain > out$se, "gain", ""))
    out
}
if (file.exists(file.path(dir, sprintf("screen-%s-designs.csv", builds[[1L]])))) {
    designs <- do.call(rbind, lapply(builds, read, "designs"))
    cat(sprintf("designs: recall (of the informative variables in the top k), base = %s\n",
                builds[[1L]]))
    print(paired(designs, "seed", "recall", c("design", "V", "n")), digits = 3,
          row.names = FALSE)
}
real <- do.call(rbind, lapply(builds, read, "real"))
real$error <- real$wrong / real$held_out
cat(sprintf("\nreal sets: held-out error of the judging forest, base = %s\n", builds[[1L]]))
print(paired(real, c("repeat_", "fold"), "error", c("set", "top"), lowerIsBetter = TRUE),
      digits = 3,
      row.names = FALSE)
})
