## Settings whose records cannot fit in the machine's memory are refused
## before anything is allocated: a run that asks for more would grow the
## process until the system ends it.  The bound counts the vectors that
## grow with the settings, not the data, which the caller already holds
## (missing cells change neither: a tree records one side per split).

## The machine's memory in bytes, NA where it cannot be read (then only
## R's length limits apply).
machineMemory <- function() {
    info <- "/proc/meminfo"
    if (!file.exists(info)) return(NA_real_)
    lines <- tryCatch(readLines(info, n = 5L, warn = FALSE),
                      error = function(e) character())
    total <- grep("^MemTotal:", lines, value = TRUE)
    kb <- suppressWarnings(as.double(gsub("[^0-9]", "", total)))
    if (length(kb) == 1L && is.finite(kb) && kb > 0) 1024 * kb else NA_real_
}

## Bytes of the per-node arrays of `trees` trees of `capacity` nodes: five
## integers (a node's state, split variable, two children, class) and a
## split value.
treeRecordBytes <- function(capacity, trees)
    (5 * 4 + 8) * as.double(capacity) * trees

## A weighting run keeps per tree its node count, out-of-bag error, failure
## record and count of listed variables, and per listed variable its entry
## in the drawn list and in the per-tree statistics (variable and gain);
## per iteration its mean error and check count (twice: the native result
## and its copy in the fit).
weightRecordBytes <- function(s, samples) {
    kept <- if (s$keep_all_trees) s$trees else 1
    c(trees = (4 + 8 + 16 + 4 + (4 + 4 + 8) * s$vars_per_tree) *
          as.double(s$trees),
      iterations = 2 * (8 + 4) * as.double(s$iterations),
      keep_bag_counts = if (s$keep_bag_counts)
          4 * as.double(samples) * s$trees else 0,
      stats::setNames(treeRecordBytes(s$node_capacity, kept),
                      if (s$keep_all_trees) "keep_all_trees"
                      else "node_capacity"))
}

## A forest of learn_curves() keeps per tree its two errors and node count.
curveRecordBytes <- function(s) {
    kept <- if (s$keep_forest) s$trees else 1
    c(trees = (8 + 8 + 4) * as.double(s$trees),
      stats::setNames(treeRecordBytes(s$node_capacity, kept),
                      if (s$keep_forest) "keep_forest" else "node_capacity"))
}

## `bytes` holds what the run needs, named by the setting each part grows
## with; the largest part names the setting to lower.  A need below 256 MB
## is let through without reading the system's figures, which would cost
## small calls (a draw of a few variables) more than their own work.
checkMemory <- function(bytes, memory = NULL) {
    need <- sum(bytes)
    if (is.null(memory)) {
        if (need < 2^28) return(invisible(need))
        memory <- machineMemory()
    }
    if (is.na(memory) || need <= memory)
        return(invisible(need))
    setting <- names(bytes)[which.max(bytes)]
    argError(setting, "the records of these settings need about ", byteText(need),
             " of memory, more than the ", byteText(memory),
             " this machine has; lower ", setting)
}

byteText <- function(bytes) {
    power <- min(4, max(0, floor(log10(bytes) / 3)))
    paste(format(signif(bytes / 1000^power, 3)),
          c("bytes", "kB", "MB", "GB", "TB")[power + 1])
}
