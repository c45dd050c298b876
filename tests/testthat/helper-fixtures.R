# Small shared builders for the tests that reach the native routines through
# .C(). Every argument list is sized here once, so that a test only states the
# data and the settings it is about.

qcall <- function(name, args) {
  do.call(.C, c(list(name), args, list(NAOK = TRUE, PACKAGE = "quill")))
}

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
  out <- qcall(name, args)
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
  V <- nrow(x)
  n <- ncol(x)
  K <- max(2L, as.integer(classCount))
  cap <- as.integer(nodeCapacity)
  ps <- fx_presort(x)
  so <- fx_modA(ps$sortOrder, inBag)
  if (is.null(classTotal)) {
    classTotal <- vapply(seq_len(K), function(k) sum(weight[label == k & inBag != 0]), 0)
  }
  node_int <- function(per = 1L) c(integer(per * cap), rep(SENT_INT, per * pad))
  node_dbl <- function(per = 1L) c(double(per * cap), rep(SENT_DBL, per * pad))
  list(
    sortOrder = rowmajor(so), valueRank = rowmajor(ps$valueRank),
    classLabel = as.integer(label), varCount = V, sampleCount = n,
    classCount = as.integer(classCount),
    childNode = node_int(2L), splitVar = node_int(), splitLow = node_int(),
    splitHigh = node_int(), giniDecrease = double(V), nodeState = node_int(),
    nodeSpan = node_int(), nodeFirstPos = node_int(), nodeClassTotal = node_dbl(K),
    classTotal = as.double(classTotal), moveScratch = integer(n),
    nodeCapacity = cap, goesLeft = integer(n), minNodeSize = as.integer(minNodeSize),
    nodeSamples = integer(n), varsPerTree = length(omega), splitVarFlag = integer(V),
    terminalClass = node_int(), nodeCount = 0L, sampleWeight = as.double(weight),
    classTotalRight = double(K), classTotalLeft = double(K),
    inBagCount = as.integer(sum(inBag != 0)), omega = as.integer(omega)
  )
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

# ---- procedures ------------------------------------------------------------------

# The 47 arguments of classForest (x as R's V x n matrix).
forest_args <- function(x, label, classCount = max(label), options = c(0L, 1L, 1L, 0L),
                        treeCount = 3L, varsPerTree = nrow(x), nodeCapacity = 15L,
                        iteration = 1L, proba = rep(1 / nrow(x), nrow(x)),
                        gradient = double(nrow(x)), meanOobError = double(iteration + 1L)) {
  V <- nrow(x)
  n <- ncol(x)
  K <- max(2L, as.integer(classCount))
  M <- as.integer(nodeCapacity)
  tc <- as.integer(treeCount)
  k <- if (options[3] != 0) tc else 1L
  list(
    x = as.double(x), dims = c(V, n), classLabel = as.integer(label),
    classCount = as.integer(classCount), options = as.integer(options),
    treeCount = tc, varsPerTree = as.integer(varsPerTree), classFrequency = double(K),
    nodeCapacity = M, treeNodeCount = integer(tc), nodeState = integer(M * k),
    splitVar = integer(M * k), childNode = integer(2L * M * k),
    terminalClass = integer(M * k), splitValue = double(M * k),
    treeError = double(tc), treeBagCount = integer(n * tc), giniDecrease = double(V),
    classTotalLeft = double(K), classTotalRight = double(K),
    nodeClassTotal = double(K * M), classTotal = double(K), sampleWeight = double(n),
    splitHigh = integer(M), splitLow = integer(M), nodeSpan = integer(M),
    nodeFirstPos = integer(M), inBag = integer(n), terminalNode = integer(n),
    moveScratch = integer(n), nodeSamples = integer(n), splitVarFlag = integer(V),
    treeClass = integer(n), classSize = integer(K), goesLeft = integer(n),
    sortOrder = integer(n * V), bagSortOrder = integer(n * V), valueRank = integer(n * V),
    proba = as.double(proba), omega = integer(varsPerTree), gradient = as.double(gradient),
    iteration = as.integer(iteration), meanOobError = as.double(meanOobError),
    cumProba = double(V), varOrder = integer(V), bagCount = integer(n),
    classWeight = double(K)
  )
}

# The 20 arguments of classAgregTree.
agreg_args <- function(x, label, classCount = max(label), options = c(0L, 0L, 0L, 0L),
                       treeCount = 5L, iterationCount = 3L, varsPerTree = 2L,
                       topCount = 2L, nodeCapacity = 15L, stableIteration = -1L,
                       proba = double(nrow(x))) {
  V <- nrow(x)
  n <- ncol(x)
  M <- as.integer(nodeCapacity)
  tc <- as.integer(treeCount)
  k <- if (options[3] != 0) tc else 1L
  list(
    x = as.double(x), dims = c(V, n), classLabel = as.integer(label),
    classCount = as.integer(classCount), options = as.integer(options),
    treeCount = tc, iterationCount = as.integer(iterationCount),
    stableIteration = as.integer(stableIteration), varsPerTree = as.integer(varsPerTree),
    topCount = as.integer(topCount), nodeCapacity = M, treeNodeCount = integer(tc),
    nodeState = integer(M * k), splitVar = integer(M * k), childNode = integer(2L * M * k),
    terminalClass = integer(M * k), splitValue = double(M * k),
    treeBagCount = integer(if (options[2] != 0) n * tc else 1L),
    meanOobError = double(iterationCount + 1L), proba = as.double(proba)
  )
}

# The 28 arguments of classLearn.
learn_args <- function(x, label, testX = x, testLabel = label, classCount = max(label),
                       treeCount = 5L, varsPerTree = 2L, topVarCount = nrow(x),
                       classPrior = NULL, voteDivisor = NULL, nodeCapacity = 15L,
                       varScore = rev(seq_len(nrow(x))) + 0, useClassWeight = 0L,
                       classWeight = NULL) {
  V <- nrow(x)
  n <- ncol(x)
  K <- max(2L, as.integer(classCount))
  M <- as.integer(nodeCapacity)
  tn <- if (is.null(dim(testX))) 0L else ncol(testX)
  tc <- as.integer(treeCount)
  if (is.null(classPrior)) classPrior <- rep(1, K)
  if (is.null(voteDivisor)) voteDivisor <- rep(1, K)
  if (is.null(classWeight)) classWeight <- rep(1, K)
  list(
    x = as.double(x), dims = c(V, n), classLabel = as.integer(label),
    classCount = as.integer(classCount), treeCount = tc,
    varsPerTree = as.integer(varsPerTree), topVarCount = as.integer(topVarCount),
    classPrior = as.double(classPrior), voteDivisor = as.double(voteDivisor),
    trainVotes = integer(n * K), nodeCapacity = M, treeNodeCount = integer(max(tc, 1L)),
    nodeState = integer(M), splitVar = integer(M), childNode = integer(2L * M),
    terminalClass = integer(M), splitValue = double(M),
    testX = if (tn > 0) as.double(testX) else 0,
    testLabel = if (tn > 0) as.integer(testLabel) else 1L, testCount = tn,
    testVotes = double(max(tn * K, 1L)), testForestClass = integer(max(tn, 1L)),
    trainForestClass = integer(n), testError = double(max(tc, 1L)),
    trainError = double(max(tc, 1L)), varScore = as.double(varScore),
    useClassWeight = as.integer(useClassWeight), classWeight = as.double(classWeight)
  )
}
