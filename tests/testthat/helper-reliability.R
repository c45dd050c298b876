# Shared fixtures for the reliability tests: argument lists for the raw
# entry points with every output sized from sane counts, a valid small data
# set, the checks every successful result must pass, and the "refused
# quickly, session still usable" expectation.

rel_has_native <- function(name) {
  isTRUE(tryCatch(is.loaded(name, PACKAGE = "quill"), error = function(e) FALSE))
}

rel_skip_without <- function(name) {
  skip_if_not(rel_has_native(name), paste("native routine", name, "not built yet"))
}

rel_skip_without_r <- function(name) {
  skip_if_not(exists(name, envir = asNamespace("quill"), inherits = FALSE),
              paste("R function", name, "not written yet"))
}

rel_fun <- function(name) get(name, envir = asNamespace("quill"), inherits = FALSE)

# Two informative variables and noise, samples in columns (the library's
# layout): small enough that a call takes milliseconds.
rel_data <- function(n = 40L, v = 5L, k = 2L, seed = 1L) {
  old <- if (exists(".Random.seed", globalenv())) get(".Random.seed", globalenv())
  on.exit(if (!is.null(old)) assign(".Random.seed", old, globalenv()))
  set.seed(seed)
  y <- rep_len(seq_len(k), n)
  x <- matrix(stats::rnorm(v * n), v, n)
  x[1, ] <- x[1, ] + 2 * y
  if (v >= 2) x[2, ] <- x[2, ] - y
  list(x = x, y = as.integer(y), k = as.integer(k))
}

# Outputs are sized from sane counts, never below one sample, variable, tree
# or node, so that a count the library ought to refuse, set on the list
# afterwards, never makes it write past our vectors even when it does not.
# Bag counts are sized for every tree whether they are kept or not.
rel_agreg_args <- function(x, y, k, treeCount = 3L, iterationCount = 2L,
                           varsPerTree = 2L, topCount = 2L, nodeCapacity = 15L,
                           options = c(0L, 1L, 1L, 0L)) {
  sane <- list(n = max(length(y), 1), v = max(NROW(x), 1), trees = max(treeCount, 1),
               iterations = max(iterationCount, 0), m = max(nodeCapacity, 1))
  classAgregTree_args(x, y, k, options, treeCount, iterationCount, stableIteration = -7L,
                      varsPerTree = varsPerTree, topCount = topCount,
                      nodeCapacity = nodeCapacity,
                      treeBagCount = integer(sane$n * sane$trees),
                      dims = c(NROW(x), length(y)), size = sane)
}

# Any other argument of classLearn may be given by name.
rel_learn_args <- function(x, y, k, xtest = x, ytest = y, treeCount = 4L,
                           varsPerTree = 2L, topVarCount = 3L, nodeCapacity = 15L, ...) {
  sane <- list(n = max(length(y), 1), classes = max(k, 2), trees = max(treeCount, 1),
               m = max(nodeCapacity, 1), tests = max(length(ytest), 1))
  classLearn_args(x, y, k, treeCount, varsPerTree, topVarCount, nodeCapacity = nodeCapacity,
                  testX = xtest, testLabel = ytest, dims = c(NROW(x), length(y)),
                  size = sane, ...)
}

# --- invariants of a successful result -------------------------------------

# Checks one tree record slice: states 1/-1 on nodes 1..count, 0 above,
# (count - 1) / 2 internal nodes whose children lie inside the tree.
rel_tree_problems <- function(state, child, var, cls, count, varCount, classCount) {
  m <- length(state)
  p <- character()
  if (count < 1 || count > m || count %% 2 != 1)
    return(sprintf("node count %d (capacity %d)", count, m))
  used <- seq_len(count)
  if (!all(state[used] %in% c(1L, -1L))) p <- c(p, "state outside 1/-1 in use")
  if (count < m && any(state[-used] != 0L)) p <- c(p, "state set above node count")
  internal <- which(state[used] == 1L)
  if (length(internal) != (count - 1) / 2) p <- c(p, "internal node count")
  ch <- matrix(child, nrow = 2)
  # Nodes are split in creation order and each split takes the next two
  # numbers, so the children of the internal nodes, in order, are 2..count.
  if (length(internal) && !identical(as.integer(ch[, internal]), seq.int(2L, count)))
    p <- c(p, "children not numbered in creation order")
  if (length(internal) && any(var[internal] < 1L | var[internal] > varCount))
    p <- c(p, "split variable out of range")
  # Every node of a procedure's tree holds weight, so each leaf has a class.
  term <- which(state[used] == -1L)
  if (any(cls[term] < 1L | cls[term] > classCount)) p <- c(p, "terminal class out of range")
  p
}

rel_simplex_problems <- function(w, tol = 1e-12) {
  if (!length(w)) return(character())
  p <- character()
  if (anyNA(w) || any(w < 0)) p <- c(p, "negative or missing weight")
  else if (abs(sum(w) - 1) > min(tol, 0.5)) p <- c(p, sprintf("weights sum to %.17g", sum(w)))
  p
}

rel_agreg_problems <- function(a, r) {
  v <- a$dims[1]; n <- a$dims[2]; tc <- a$treeCount; ic <- a$iterationCount
  m <- a$nodeCapacity; ke <- max(a$classCount, 2L)
  p <- rel_simplex_problems(r$proba[seq_len(v)])
  last <- if (r$stableIteration == -7L) ic else r$stableIteration
  if (r$stableIteration != -7L && !(r$stableIteration %in% seq_len(ic)))
    p <- c(p, sprintf("stableIteration %d", r$stableIteration))
  e <- r$meanOobError
  if (e[1] != 0) p <- c(p, "meanOobError[0] written")
  ran <- e[1 + seq_len(last)]
  if (tc == 0) {  # the mean of no tree errors is 0 / 0
    if (!all(is.nan(ran))) p <- c(p, "mean OOB error of no trees not NaN")
  } else if (anyNA(ran) || any(ran < 0 | ran > 1)) p <- c(p, "mean OOB error outside [0, 1]")
  if (last < ic && any(e[(last + 2):(ic + 1)] != 0)) p <- c(p, "entries after the stop written")
  if (ic >= 1 && tc >= 1) {
    cnt <- r$treeNodeCount[seq_len(tc)]
    if (any(cnt < 3L | cnt > m | cnt %% 2L != 1L)) p <- c(p, "tree node counts")
    slices <- if (a$options[3] != 0) seq_len(tc) else 1L
    for (t in slices) {
      idx <- (t - 1) * m + seq_len(m)
      count <- if (a$options[3] != 0) cnt[t] else cnt[tc]
      p <- c(p, rel_tree_problems(r$nodeState[idx], r$childNode[(t - 1) * 2 * m + seq_len(2 * m)],
                                  r$splitVar[idx], r$terminalClass[idx], count, v, ke))
    }
    if (a$options[2] != 0) {
      bags <- matrix(r$treeBagCount[seq_len(n * tc)], n)
      if (any(colSums(bags) != n)) p <- c(p, "bag counts do not sum to n")
    }
  }
  unique(p)
}

rel_learn_problems <- function(a, r) {
  n <- a$dims[2]; v <- a$dims[1]; tc <- a$treeCount; nt <- a$testCount
  m <- a$nodeCapacity; ke <- max(a$classCount, 2L)
  p <- character()
  if (tc < 1) return(p)
  cnt <- r$treeNodeCount[seq_len(tc)]
  if (any(cnt < 3L | cnt > m | cnt %% 2L != 1L)) p <- c(p, "tree node counts")
  p <- c(p, rel_tree_problems(r$nodeState[seq_len(m)], r$childNode[seq_len(2 * m)],
                              r$splitVar[seq_len(m)], r$terminalClass[seq_len(m)],
                              cnt[tc], v, ke))
  te <- r$testError[seq_len(tc)]
  if (nt == 0) {
    if (!all(is.nan(te))) p <- c(p, "test error not NaN without test samples")
  } else if (anyNA(te) || any(te < 0 | te > 1)) p <- c(p, "test error outside [0, 1]")
  tr <- r$trainError[seq_len(tc)]
  if (anyNA(tr) || any(tr < 0 | tr > 1)) p <- c(p, "training error outside [0, 1]")
  tv <- matrix(r$trainVotes[seq_len(n * ke)], ke)
  if (any(colSums(tv) != tc)) p <- c(p, "training votes do not sum to the tree count")
  if (any(!(r$trainForestClass[seq_len(n)] %in% seq_len(ke)))) p <- c(p, "training forest class")
  if (nt > 0) {
    sv <- matrix(r$testVotes[seq_len(nt * ke)], ke)
    if (any(colSums(sv) != tc)) p <- c(p, "test votes do not sum to the tree count")
    if (any(!(r$testForestClass[seq_len(nt)] %in% seq_len(ke)))) p <- c(p, "test forest class")
  }
  unique(p)
}

# --- refusal -----------------------------------------------------------------

# A refused call must stop with an R error naming its cause and leave the
# session able to run the next, valid call. (How soon it stops is no test's
# business: a busy machine slows any call.)
rel_expect_refused <- function(expr, regexp, label, after = NULL) {
  err <- tryCatch({ suppressWarnings(force(expr)); NULL }, error = function(e) e)
  expect(!is.null(err), sprintf("%s: not refused", label))
  if (!is.null(err))
    expect(grepl(regexp, conditionMessage(err), ignore.case = TRUE, perl = TRUE),
           sprintf("%s: message %s does not match /%s/", label,
                   encodeString(conditionMessage(err), quote = '"'), regexp))
  if (!is.null(after)) {
    ok <- tryCatch({ after(); TRUE }, error = function(e) conditionMessage(e))
    expect(isTRUE(ok), sprintf("%s: next valid call failed: %s", label, ok))
  }
  invisible(err)
}

# A valid call on the small data set, which must pass the invariants.
rel_valid_call <- function(routine, args, problems) {
  set.seed(3)
  r <- call_routine(routine, args)
  p <- problems(args, r)
  if (length(p)) stop(paste(p, collapse = "; "))
  invisible(r)
}

rel_valid_agreg <- function() {
  d <- rel_data()
  rel_valid_call("classAgregTree", rel_agreg_args(d$x, d$y, d$k), rel_agreg_problems)
}

rel_valid_learn <- function() {
  d <- rel_data()
  rel_valid_call("classLearn", rel_learn_args(d$x, d$y, d$k), rel_learn_problems)
}

# --- random degenerate inputs -----------------------------------------------

rel_random_x <- function(v, n) {
  kind <- sample(c("normal", "ties", "constant", "dup", "huge", "tiny", "mixed"), 1)
  x <- switch(kind,
    normal = stats::rnorm(v * n),
    ties = sample(0:2, v * n, TRUE) + 0,
    constant = rep(stats::rnorm(1), v * n),
    dup = rep(stats::rnorm(v * max(1, n %/% 2)), length.out = v * n),
    huge = sample(c(-1, 1), v * n, TRUE) * .Machine$double.xmax * stats::runif(v * n, 0.5, 1),
    tiny = sample(c(0, 5e-324, -5e-324, .Machine$double.xmin), v * n, TRUE),
    mixed = {
      z <- stats::rnorm(v * n)
      if (length(z)) z[sample(length(z), max(1, length(z) %/% 3))] <- .Machine$double.xmax
      z
    })
  x <- matrix(x, v, n)
  if (v >= 2 && stats::runif(1) < 0.3) x[sample(v, 1), ] <- 1  # a constant column
  x
}

rel_random_labels <- function(n, k) {
  kind <- sample(c("all", "tiny", "missing"), 1, prob = c(0.6, 0.25, 0.15))
  y <- switch(kind,
    all = sample(rep_len(seq_len(k), n)),
    tiny = { z <- rep(1L, n); if (n > 1) z[sample(n, 1)] <- k; z },
    missing = sample(seq_len(k), n, TRUE))
  as.integer(y)
}

# Case i of the random tables, rebuilt from its number alone so that a
# failure can be replayed: set.seed(i) drives the inputs and then the call.
rel_random_agreg_case <- function(i, big = FALSE) {
  set.seed(100000L + i + if (big) 50000L else 0L)
  wild <- stats::runif(1) < 0.25  # counts anywhere, not only inside the limits
  v <- sample(if (big) 1:30 else 1:6, 1); k <- sample(1:4, 1)
  n <- if (big) sample(20:300, 1) else if (wild) sample(1:14, 1) else sample((max(k, 2) + 1):16, 1)
  x <- rel_random_x(v, n)
  y <- if (wild) rel_random_labels(n, k) else c(seq_len(k), sample(seq_len(k), n - k, TRUE))
  if (!wild && k == 1) { k <- 2L; y[sample(n, 1)] <- 2L }
  # the draws in this order make case i
  treeCount <- sample(if (wild) 0:3 else 1:3, 1)
  iterationCount <- sample(0:3, 1)
  nodeCapacity <- if (wild) sample(c(1L, 2L, 3L, 4L, 5L, 7L, 9L, 31L), 1)
                  else if (big) 2L * sample(1:n, 1) + 1L
                  else sample(c(3L, 5L, 7L, 9L, 31L), 1)
  options <- c(sample(c(-3L, -1L, 0:3, .Machine$integer.max), 1),
               sample(c(0L, 1L, -5L), 1), sample(c(0L, 1L, 7L), 1), sample(-1:2, 1))
  varsPerTree <- if (wild) sample(0:(v + 1), 1) else sample(seq_len(v), 1)
  topCount <- sample(0:(v + wild), 1)
  rel_agreg_args(x, y, k, treeCount, iterationCount, varsPerTree, topCount, nodeCapacity,
                 options)
}

rel_random_learn_case <- function(i, big = FALSE) {
  set.seed(200000L + i + if (big) 50000L else 0L)
  wild <- stats::runif(1) < 0.25
  v <- sample(if (big) 1:30 else 1:6, 1); k <- sample(1:4, 1)
  n <- sample(if (big) 20:300 else if (wild) 1:14 else 2:16, 1)
  nt <- sample(if (big) 0:50 else 0:6, 1)
  x <- rel_random_x(v, n); y <- rel_random_labels(n, k)
  xt <- rel_random_x(v, nt); yt <- sample(seq_len(k), nt, TRUE)
  ke <- max(k, 2)
  prior <- switch(sample(3, 1), rep(1, ke), stats::runif(ke), sample(c(0, 1, 2), ke, TRUE))
  vpt <- if (wild) sample(0:(v + 1), 1) else sample(seq_len(v), 1)
  # the draws in this order make case i
  voteDivisor <- stats::runif(ke, 0.1, 1)
  classWeight <- stats::runif(ke, 0.1, 1)
  varScore <- sample(c(stats::rnorm(v), rep(1, v)), v)
  treeCount <- sample(0:4, 1)
  nodeCapacity <- if (wild) sample(c(1L, 2L, 3L, 4L, 5L, 7L, 9L, 31L), 1)
                  else if (big) 2L * sample(1:n, 1) + 1L
                  else sample(c(3L, 5L, 7L, 9L, 31L), 1)
  topVarCount <- if (wild) sample(0:(v + 1), 1) else sample(0:v, 1)
  rel_learn_args(x, y, k, xtest = xt, ytest = yt, treeCount = treeCount, varsPerTree = vpt,
                 topVarCount = topVarCount, nodeCapacity = nodeCapacity, classPrior = prior,
                 voteDivisor = voteDivisor, varScore = varScore,
                 useClassWeight = sample(0:2, 1), classWeight = classWeight)
}

rel_vmem_capped <- function(below_gb = 20) {
  lim <- tryCatch(readLines("/proc/self/limits"), error = function(e) character())
  line <- grep("^Max address space", lim, value = TRUE)
  if (!length(line)) return(FALSE)
  soft <- strsplit(trimws(sub("^Max address space", "", line)), "\\s+")[[1]][1]
  soft != "unlimited" && as.numeric(soft) < below_gb * 2^30
}

rel_rss_mb <- function() {
  st <- readLines("/proc/self/status")
  kb <- as.numeric(sub("^VmRSS:\\s*([0-9]+).*$", "\\1", grep("^VmRSS:", st, value = TRUE)))
  kb / 1024
}
