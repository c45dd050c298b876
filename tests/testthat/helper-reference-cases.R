# Random cases for the differential tests. The generators aim at the
# situations where an implementation can go wrong: tied values (variables with
# few distinct values, constant variables), repeated variables in omega,
# unequal and zero sample weights, tiny capacities, 2 to 4 classes.

lit_has_entry <- function(name) {
  isTRUE(tryCatch(is.loaded(name, PACKAGE = "quill"), error = function(e) FALSE))
}

# One variable of n values: continuous, rounded (some ties), few levels (many
# ties) or constant.
lit_random_variable <- function(n, kinds = c("continuous", "rounded", "levels", "constant"),
                            prob = c(0.3, 0.3, 0.3, 0.1)) {
  kind <- sample(kinds, 1, prob = prob[seq_along(kinds)])
  v <- switch(kind,
              continuous = rnorm(n),
              rounded = round(runif(n, 0, 3), 1),
              levels = as.double(sample(sample(2:4, 1), n, replace = TRUE)),
              constant = rep(round(rnorm(1), 2), n))
  # zeros of both signs compare equal but differ in their bits
  if (kind != "constant" && runif(1) < 0.1) v[runif(n) < 0.3] <- sample(c(-0, 0), 1)
  v
}

# V x n data (one column per sample) with at least one variable that takes two
# different values.
lit_random_data <- function(V, n, constant = TRUE) {
  kinds <- if (constant) c("continuous", "rounded", "levels", "constant")
           else c("continuous", "rounded", "levels")
  x <- t(vapply(seq_len(V), function(v) lit_random_variable(n, kinds), double(n)))
  dim(x) <- c(V, n)
  if (n >= 2L && all(apply(x, 1, function(r) length(unique(r)) < 2L)))
    x[1L, ] <- rnorm(n)
  x
}

# Makes most variables constant but keeps the given ones able to split, so
# that trees on a drawn list often find no split and are grown again.
lit_mostly_constant <- function(x, keep) {
  for (v in setdiff(seq_len(nrow(x)), keep))
    if (runif(1) < 0.8) x[v, ] <- round(rnorm(1), 1)
  for (v in keep) if (length(unique(x[v, ])) < 2L) x[v, ] <- rnorm(ncol(x))
  x
}

# Labels 1..K with every class present (n >= K).
lit_random_labels <- function(n, K) {
  y <- sample(K, n, replace = TRUE)
  y[sample(n, K)] <- seq_len(K)
  as.integer(y)
}

lit_random_weights <- function(n) {
  pool <- c(0, 1e-05, 1 / 3, 0.5, 1, 1, 1, 1.5, 2, 2.75)
  sample(pool, n, replace = TRUE)
}

lit_odd_capacity <- function() sample(c(3L, 5L, 7L, 9L, 11L, 15L, 31L, 63L), 1)

# A node of a tree: presorted data restricted to an in-bag set, with weights,
# populations and an omega list; the input of findbestsplit and buildtree.
lit_random_tree_input <- function(seed, V = sample(1:6, 1), n = sample(1:30, 1),
                              K = sample(2:4, 1), capacity = lit_odd_capacity()) {
  set.seed(seed)
  x <- lit_random_data(V, n)
  y <- if (n >= K) lit_random_labels(n, K) else sample(K, n, replace = TRUE)
  presorted <- lit_makeA(x, V, n)
  inBag <- as.integer(runif(n) < sample(c(0.6, 0.9, 1), 1))
  if (sum(inBag) == 0L) inBag[sample(n, 1)] <- 1L
  restricted <- lit_modA(presorted$sortOrder, V, n, inBag)
  w <- lit_random_weights(n)
  if (runif(1) < 0.3) w[] <- 1
  if (runif(1) < 0.1) w[runif(n) < 0.7] <- 0
  w[inBag == 0L] <- 0
  classTotal <- double(K)
  for (s in which(inBag == 1L)) classTotal[y[s]] <- classTotal[y[s]] + w[s]
  vpt <- sample(0:5, 1, prob = c(0.05, 0.3, 0.25, 0.2, 0.1, 0.1))
  omega <- as.integer(sample(V, vpt, replace = TRUE) - 1L)
  list(x = x, V = V, n = n, K = K, labels = y, presorted = presorted,
       inBag = inBag, restricted = restricted, weights = w,
       classTotal = classTotal, omega = omega, capacity = capacity)
}

# buildtree's arguments for a tree input; work vectors hold junk that the
# routine must either overwrite or leave alone, drawn in the routine's order
# of arguments.
lit_buildtree_args <- function(ti, minNodeSize = sample(0:3, 1)) {
  M <- ti$capacity
  n <- ti$n
  V <- ti$V
  K <- ti$K
  buildtree_args(
    sortOrder = ti$restricted$sortOrder, valueRank = ti$presorted$valueRank,
    classLabel = ti$labels, varCount = V, sampleCount = n, classCount = K,
    splitLow = sample(-5:-1, M, TRUE), splitHigh = sample(-5:-1, M, TRUE),
    giniDecrease = round(runif(V), 2), nodeState = sample(-1:2, M, TRUE),
    nodeSpan = sample(9L, M, TRUE), nodeFirstPos = sample(9L, M, TRUE),
    nodeClassTotal = runif(M * K), classTotal = ti$classTotal,
    moveScratch = sample(-9:-1, n, TRUE), nodeCapacity = M,
    goesLeft = sample(-9:-1, n, TRUE), minNodeSize = minNodeSize,
    nodeSamples = sample(-9:-1, n, TRUE), splitVarFlag = sample(0:1, V, TRUE),
    nodeCount = -1L, sampleWeight = ti$weights,
    classTotalRight = runif(K), classTotalLeft = runif(K),
    inBagCount = ti$restricted$inBagCount, omega = ti$omega)
}

# Inputs that the procedures accept: every class present, n > K, values
# finite, some variable able to split.
lit_random_classForest_case <- function(seed, wide = FALSE, large = FALSE) {
  set.seed(seed)
  K <- sample(2:4, 1)
  V <- if (wide) 300L else if (large) sample(10:30, 1) else sample(1:8, 1)
  n <- if (wide) sample(20:40, 1) else if (large) sample(100:300, 1) else sample((K + 1L):30, 1)
  x <- lit_random_data(V, n, constant = runif(1) < 0.3)
  y <- lit_random_labels(n, K)
  proba <- switch(sample(3, 1), rep(1 / V, V), lit_simplexe(rnorm(V) / 4 + 1 / V),
                  lit_simplexe(runif(V)))
  # no zero weights: a variable that can never be drawn makes no case
  proba <- lit_simplexe((proba + 1 / V) / 2)
  options <- c(sample(c(0L, 1L, 2L), 1), sample(0:1, 1), sample(0:1, 1),
               sample(c(0L, 1L, 1L, 2L), 1))
  treeCount <- sample(c(0L, 1:4), 1, prob = c(0.05, rep(0.95 / 4, 4)))
  varsPerTree <- if (wide) 5L else sample(V, 1)
  if (!wide && V >= 3L && runif(1) < 0.35) {
    x <- lit_mostly_constant(x, which.max(proba))
    varsPerTree <- 1L
  }
  M <- lit_odd_capacity()
  iteration <- sample(1:3, 1)
  gradient <- if (runif(1) < 0.5) double(V) else runif(V) / 1000
  classForest_args(x, y, K, options, treeCount, varsPerTree, nodeCapacity = M,
                   proba = proba, iteration = iteration, gradient = gradient)
}

lit_random_classAgregTree_case <- function(seed, wide = FALSE, large = FALSE) {
  set.seed(seed)
  K <- sample(2:4, 1)
  V <- if (wide) 300L else if (large) sample(10:30, 1) else sample(2:8, 1)
  n <- if (wide) sample(20:35, 1) else if (large) sample(100:250, 1) else sample((K + 1L):25, 1)
  x <- lit_random_data(V, n, constant = FALSE)
  y <- lit_random_labels(n, K)
  options <- c(sample(c(0L, 0L, 1L, 2L, 3L, -2L), 1), sample(0:1, 1),
               sample(0:1, 1), sample(c(0L, 1L, 2L), 1))
  iterationCount <- if (wide) sample(1:3, 1) else sample(0:6, 1)
  nodeCapacity <- lit_odd_capacity()
  treeCount <- sample(0:3, 1, prob = c(0.05, 0.95 / 3, 0.95 / 3, 0.95 / 3))
  varsPerTree <- if (wide) 5L else sample(V, 1)
  topCount <- if (wide) sample(0:5, 1) else sample(0:V, 1)
  # the draws in this order make case `seed`; the driver must replace the
  # mean errors and the weights it is handed
  classAgregTree_args(x, y, K, options, treeCount, iterationCount, stableIteration = -7L,
                      varsPerTree = varsPerTree, topCount = topCount,
                      nodeCapacity = nodeCapacity,
                      meanOobError = rep(0.5, iterationCount + 1L), proba = rep(-1, V))
}

lit_random_classLearn_case <- function(seed, wide = FALSE, large = FALSE) {
  set.seed(seed)
  classCount <- sample(1:4, 1)
  K <- lit_effective_classes(classCount)
  V <- if (wide) 300L else if (large) sample(10:30, 1) else sample(1:8, 1)
  n <- if (large) sample(100:300, 1) else sample(3:30, 1)
  x <- lit_random_data(V, n, constant = runif(1) < 0.3)
  # empty classes are allowed here
  y <- sample(classCount, n, TRUE)
  testCount <- sample(c(0L, 1L, 5L, 12L), 1)
  testX <- if (testCount) lit_random_data(V, testCount) else double(0)
  testLabel <- sample(classCount, testCount, TRUE)
  varsPerTree <- if (wide) 5L else sample(V, 1)
  drawn <- runif(1) < 0.6 && varsPerTree < V
  topVarCount <- if (drawn) sample((varsPerTree + 1L):V, 1) else sample(0:varsPerTree, 1)
  varScore <- switch(sample(3, 1), rnorm(V), round(runif(V), 1), rep(1, V))
  reach <- lit_revsort(as.double(varScore), seq_len(V) - 1L)$ib
  reach <- reach[seq_len(if (drawn) topVarCount else varsPerTree)] + 1L
  if (drawn && runif(1) < 0.4) x <- lit_mostly_constant(x, reach[length(reach)])
  if (all(apply(x[reach, , drop = FALSE], 1, function(r) length(unique(r)) < 2L)))
    x[reach[1], ] <- rnorm(n)
  prior <- sample(c(0.5, 1, 1, 2, 1 / 3), K, TRUE)
  nodeCapacity <- lit_odd_capacity()
  treeCount <- sample(0:5, 1)
  voteDivisor <- sample(c(1, 0.5, 0.75, 1 / 3), K, TRUE)
  useClassWeight <- sample(c(0L, 1L, 1L, 2L), 1)
  # the draws in this order make case `seed`; every output starts at -3
  classLearn_args(x, y, classCount, treeCount, varsPerTree, topVarCount, classPrior = prior,
                  voteDivisor = voteDivisor, nodeCapacity = nodeCapacity, testX = testX,
                  testLabel = testLabel, varScore = varScore,
                  useClassWeight = useClassWeight, classWeight = runif(K), fill = -3)
}
