# Shared pieces of the benchmark: data makers, timing and memory readers.
# Sourced by bench/run.R, bench/search/formula.R and by the one-call worker
# bench/lib/b2-call.R.

# Resident memory figures of this R process, in bytes (NA off Linux).
procStatus <- function(fields = c("VmRSS", "VmHWM")) {
    path <- "/proc/self/status"
    out <- stats::setNames(rep(NA_real_, length(fields)), fields)
    if (!file.exists(path)) return(out)
    lines <- readLines(path)
    for (f in fields) {
        hit <- grep(paste0("^", f, ":"), lines, value = TRUE)
        if (length(hit))
            out[[f]] <- as.numeric(gsub("[^0-9]", "", hit[[1L]])) * 1024
    }
    out
}

# Lowers the high-water mark to the current resident size, so that VmHWM read
# afterwards is the peak of what follows (Linux >= 4.0). Returns FALSE when the
# kernel does not allow it; then VmHWM also covers what ran before.
resetPeak <- function() {
    ok <- tryCatch({
        cat("5", file = "/proc/self/clear_refs")
        TRUE
    }, error = function(e) FALSE, warning = function(w) FALSE)
    ok && isTRUE(all.equal(procStatus("VmHWM")[[1L]],
                           procStatus("VmRSS")[[1L]], tolerance = 0.05))
}

# Median elapsed seconds of `reps` evaluations of `expr` (evaluated in the
# caller's frame); the individual times are kept as an attribute.
medianTime <- function(expr, reps, envir = parent.frame()) {
    expr <- substitute(expr)
    times <- vapply(seq_len(reps), function(i) {
        gc(FALSE)
        system.time(eval(expr, envir))[["elapsed"]]
    }, double(1))
    structure(stats::median(times), times = times)
}

# Two balanced classes; `informative` lists variables whose mean shifts
# between the classes by the matching entry of `shift`. Returns quill's layout
# (one column per sample, varCount x n) built column by column, so no
# temporary of the full size is ever made, plus the labels (1, 2).
makeWide <- function(n, V, informative = integer(), shift = 1, seed = 1L) {
    set.seed(seed)
    y <- rep(1:2, length.out = n)
    shift <- rep_len(shift, length(informative))
    x <- matrix(0, V, n)
    for (s in seq_len(n)) {
        col <- stats::rnorm(V)
        if (y[s] == 2L && length(informative))
            col[informative] <- col[informative] + shift
        x[, s] <- col
    }
    list(x = x, y = y)
}

# The same data with the samples in rows, as the R functions and the peers
# take it, built column by column (no temporary of the full size).
makeWideSamples <- function(n, V, informative = integer(), shift = 1, seed = 1L) {
    set.seed(seed)
    y <- rep(1:2, length.out = n)
    shift <- rep_len(shift, length(informative))
    x <- matrix(0, n, V)
    for (v in seq_len(V)) {
        col <- stats::rnorm(n)
        k <- match(v, informative)
        if (!is.na(k)) col[y == 2L] <- col[y == 2L] + shift[[k]]
        x[, v] <- col
    }
    list(x = x, y = y)
}

# One weighting run of quill through its native entry point.
runAgreg <- function(x, y, trees, iterations, varsPerTree, nodeCapacity,
                     checkPeriod = 0L, topCount = 20L) {
    V <- nrow(x); n <- ncol(x)
    .C("classAgregTree",
       x = x, dims = as.integer(c(V, n)), classLabel = as.integer(y),
       classCount = 2L, options = as.integer(c(checkPeriod, 0L, 0L, 0L)),
       treeCount = as.integer(trees), iterationCount = as.integer(iterations),
       stableIteration = 0L, varsPerTree = as.integer(varsPerTree),
       topCount = as.integer(min(topCount, V)),
       nodeCapacity = as.integer(nodeCapacity),
       treeNodeCount = integer(trees), nodeState = integer(nodeCapacity),
       splitVar = integer(nodeCapacity), childNode = integer(2L * nodeCapacity),
       terminalClass = integer(nodeCapacity), splitValue = double(nodeCapacity),
       treeBagCount = integer(1L), meanOobError = double(iterations + 1L),
       proba = double(V), PACKAGE = "quill")
}

# One fixed-ranking run of quill through its native entry point, with no
# test set unless one is given.
runLearn <- function(x, y, trees, varsPerTree, topVarCount, classPrior,
                     nodeCapacity, varScore = rev(seq_len(nrow(x))),
                     testX = double(0), testLabel = integer(0)) {
    V <- nrow(x); n <- ncol(x); nt <- length(testLabel)
    .C("classLearn",
       x = x, dims = as.integer(c(V, n)), classLabel = as.integer(y),
       classCount = 2L, treeCount = as.integer(trees),
       varsPerTree = as.integer(varsPerTree),
       topVarCount = as.integer(topVarCount),
       classPrior = as.double(classPrior), voteDivisor = c(1, 1),
       trainVotes = integer(2L * n), nodeCapacity = as.integer(nodeCapacity),
       treeNodeCount = integer(trees), nodeState = integer(nodeCapacity),
       splitVar = integer(nodeCapacity), childNode = integer(2L * nodeCapacity),
       terminalClass = integer(nodeCapacity), splitValue = double(nodeCapacity),
       testX = as.double(testX), testLabel = as.integer(testLabel),
       testCount = as.integer(nt), testVotes = double(2L * nt),
       testForestClass = integer(nt), trainForestClass = integer(n),
       testError = double(trees), trainError = double(trees),
       varScore = as.double(varScore), useClassWeight = 0L,
       classWeight = c(1, 1), PACKAGE = "quill")
}
