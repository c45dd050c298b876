# Shared fixtures for the tests that reach the native routines through .C():
# random states, presorted data, one grown tree and its checks, data sets.
# The argument lists themselves come from the helper-routine-*.R builders.

# R's random state after set.seed(seed) followed by k uniform draws.
seed_after <- function(seed, k) {
  set.seed(seed)
  if (k > 0) runif(k)
  .Random.seed
}

# The number of uniform draws that lead from set.seed(seed) to `state`
# (NA when it is not reached within `limit` draws).
draws_between <- function(seed, state, limit = 20000L) {
  set.seed(seed)
  for (k in 0:limit) {
    if (identical(.Random.seed, state)) return(k)
    runif(1)
  }
  NA_integer_
}

# Runs .C(name) on `args` after set.seed(seed) and keeps the random state the
# call leaves behind in element `rngState`.
run_seeded <- function(name, args, seed) {
  set.seed(seed)
  out <- call_routine(name, args)
  out$rngState <- .Random.seed
  out
}

# Everything written to the console while `expr` runs, as one string with its
# newlines (capture.output would drop the last one).
console_text <- function(expr) {
  tf <- tempfile()
  on.exit(unlink(tf))
  con <- file(tf, open = "wb")
  sink(con)
  tryCatch(force(expr), finally = {
    sink()
    close(con)
  })
  size <- file.size(tf)
  if (size == 0) "" else readChar(tf, size, useBytes = TRUE)
}

# ---- presorted order ---------------------------------------------------------

# Presorting of R's V x n data matrix as the tree routines expect it: for
# every variable the sample numbers in ascending value order (ties in the
# order R's quicksort leaves them) and the dense rank of every sample.
# Both come back as n x V matrices (row = position or sample).
fx_presort <- function(x) {
  V <- nrow(x)
  n <- ncol(x)
  sortOrder <- matrix(0L, n, V)
  valueRank <- matrix(0L, n, V)
  for (v in seq_len(V)) {
    vals <- as.double(x[v, ])
    ord <- if (n > 1) sort(vals, method = "quick", index.return = TRUE)$ix else 1L
    sortOrder[, v] <- ord
    r <- 1L
    valueRank[ord[1], v] <- 1L
    for (p in seq_len(n)[-1]) {
      if (vals[ord[p]] > vals[ord[p - 1]]) r <- r + 1L
      valueRank[ord[p], v] <- r
    }
  }
  list(sortOrder = sortOrder, valueRank = valueRank)
}

# Stable compaction of every column to the in-bag samples; later positions
# keep what they held.
fx_modA <- function(sortOrder, inBag) {
  out <- sortOrder
  for (v in seq_len(ncol(sortOrder))) {
    kept <- sortOrder[inBag[sortOrder[, v]] != 0, v]
    out[seq_along(kept), v] <- kept
  }
  out
}

# n x V matrix -> the row-major int vector of the native layout, and back.
rowmajor <- function(m) as.vector(t(m))
from_rowmajor <- function(v, ncol) matrix(v, ncol = ncol, byrow = TRUE)

# ---- one tree ------------------------------------------------------------------

SENT_INT <- -77L
SENT_DBL <- -77.25

# Arguments of buildtree for data x (V x n), labels and per-sample weights.
# The per-node arrays get `pad` extra entries holding sentinels, so that a test
# can see whether anything beyond nodeCapacity was written.
tree_args <- function(x, label, classCount = max(label), omega = seq_len(nrow(x)) - 1L,
                      nodeCapacity = 31L, minNodeSize = 0L,
                      weight = rep(1, ncol(x)), inBag = as.integer(weight > 0),
                      classTotal = NULL, pad = 0L) {
  x <- as.matrix(x)
  K <- max(2L, as.integer(classCount))
  ps <- fx_presort(x)
  if (is.null(classTotal)) {
    classTotal <- vapply(seq_len(K), function(k) sum(weight[label == k & inBag != 0]), 0)
  }
  a <- buildtree_args(
    sortOrder = rowmajor(fx_modA(ps$sortOrder, inBag)), valueRank = rowmajor(ps$valueRank),
    classLabel = label, varCount = nrow(x), sampleCount = ncol(x), classCount = classCount,
    classTotal = classTotal, nodeCapacity = nodeCapacity, minNodeSize = minNodeSize,
    sampleWeight = weight, inBagCount = sum(inBag != 0), omega = omega)
  per <- buildtree_per_node(K)
  for (f in names(per)) {
    a[[f]] <- c(a[[f]], rep(if (is.integer(a[[f]])) SENT_INT else SENT_DBL, per[[f]] * pad))
  }
  a
}

grow_tree <- function(args, seed = 1L) run_seeded("quill_test_buildtree", args, seed)

# Terminal node reached by one sample (a vector of its values) in a tree record
# whose node n lives at entry base + n.
descend <- function(values, childNode, nodeState, splitVar, splitValue, base = 0L) {
  node <- 1L
  while (nodeState[base + node] != -1L) {
    v <- values[splitVar[base + node]]
    node <- if (!is.nan(v) && v <= splitValue[base + node]) {
      childNode[2L * (base + node) - 1L]
    } else {
      childNode[2L * (base + node)]
    }
  }
  node
}

# Structural faults of one tree record (character(0) when there are none).
tree_problems <- function(nodeState, childNode, nodeCount, nodeCapacity, base = 0L) {
  p <- character(0)
  st <- nodeState[base + seq_len(nodeCapacity)]
  if (nodeCount %% 2L != 1L) p <- c(p, sprintf("nodeCount %d is even", nodeCount))
  if (nodeCount > nodeCapacity) p <- c(p, "nodeCount above capacity")
  used <- seq_len(min(nodeCount, nodeCapacity))
  if (!all(st[used] %in% c(1L, -1L))) p <- c(p, "state outside {1,-1} below nodeCount")
  if (any(st[-used] != 0L)) p <- c(p, "nonzero state above nodeCount")
  internal <- which(st[used] == 1L)
  if (length(internal) * 2L + 1L != nodeCount) p <- c(p, "internal count does not match nodeCount")
  kids <- childNode[2L * base + seq_len(2L * nodeCapacity)]
  for (j in seq_along(internal)) {
    got <- kids[2L * internal[j] + c(-1L, 0L)]
    if (!identical(got, c(2L * j, 2L * j + 1L))) {
      p <- c(p, sprintf("node %d has children %s", internal[j], paste(got, collapse = ",")))
    }
  }
  p
}

# ---- data ------------------------------------------------------------------------

# Noisy classification data: V x n matrix whose first `informative` variables
# shift with the class; labels cycle through the classes so every class is
# present.
make_data <- function(n, V, K = 2L, informative = 2L, seed = 1L, digits = NA) {
  set.seed(seed)
  label <- rep_len(seq_len(K), n)
  x <- matrix(rnorm(V * n), V, n)
  inf <- seq_len(min(informative, V))
  if (length(inf)) {
    x[inf, ] <- x[inf, , drop = FALSE] + matrix(label, length(inf), n, byrow = TRUE) * 0.8
  }
  if (!is.na(digits)) x <- round(x, digits)
  list(x = x, label = as.integer(label))
}
