# buildtree against its literal reference, and the whole growth of a tree
# (presort, compaction, growth, thresholds, prediction) against the chain of
# references.

test_that("buildtree equals the literal growth", {
  skip_if_not(lit_has_entry("quill_test_buildtree"))
  shapes <- integer(0)
  for (seed in 1:300) {
    ti <- lit_random_tree_input(seed)
    a <- lit_buildtree_args(ti)
    lib <- lit_seeded(seed, function() lit_lib_buildtree(a))
    ref <- lit_seeded(seed, function() do.call(lit_buildtree, a))
    lit_expect_same(lib, ref, paste("seed", seed))
    shapes <- c(shapes, ref$value$nodeCount)
  }
  # one-node trees, full trees at capacity, and everything between
  expect_true(any(shapes == 1L) && any(shapes >= 7L))
})

test_that("buildtree stops at small and even capacities as the literal growth", {
  skip_if_not(lit_has_entry("quill_test_buildtree"))
  for (seed in 1:120) {
    capacity <- c(3L, 5L, 4L, 6L, 8L, 1L, 2L)[seed %% 7 + 1]
    ti <- lit_random_tree_input(seed, n = sample(8:30, 1), capacity = capacity)
    a <- lit_buildtree_args(ti, minNodeSize = 0L)
    lib <- lit_seeded(seed, function() lit_lib_buildtree(a))
    ref <- lit_seeded(seed, function() do.call(lit_buildtree, a))
    lit_expect_same(lib, ref, paste("seed", seed, "capacity", capacity))
  }
})

test_that("movedata equals the literal stable partition", {
  skip_if_not(lit_has_entry("movedata"))
  for (seed in 1:300) {
    ti <- lit_random_tree_input(seed, n = sample(2:30, 1))
    m <- ti$restricted$inBagCount
    if (m < 2L) next
    set.seed(seed)
    firstPos <- if (runif(1) < 0.5) 1L else sample(m - 1L, 1)
    lastPos <- if (runif(1) < 0.5) m else firstPos + sample(m - firstPos, 1)
    bestSplit <- firstPos + sample(lastPos - firstPos, 1) - 1L
    bestVar <- sample(ti$V, 1)
    n <- ti$n
    a <- movedata_args(ti$restricted$sortOrder, moveScratch = sample(-9:-1, n, TRUE),
                       varCount = ti$V, sampleCount = n, firstPos = firstPos,
                       lastPos = lastPos, goesLeft = sample(-9:-1, n, TRUE),
                       nodeSamples = sample(-9:-1, n, TRUE), bestVar = bestVar,
                       bestSplit = bestSplit)
    lib <- call_routine("movedata", a)
    ref <- do.call(lit_movedata, a[setdiff(names(a), "leftEnd")])
    expected <- a
    expected[names(ref)] <- ref
    lit_expect_same(lib, expected, paste("seed", seed))
  }
})

# One tree from raw data through the given building blocks.
grow_one_tree <- function(ops, x, y, K, inBag, weights, omega, M, minNodeSize,
                          xPredict) {
  V <- nrow(x)
  n <- ncol(x)
  presorted <- ops$makeA(x, V, n, integer(n * V))
  work <- ops$matrixCopy(n, V, presorted$sortOrder, integer(n * V))
  restricted <- ops$modA(work, V, n, inBag)
  classTotal <- double(K)
  for (s in seq_len(n)) if (inBag[s] != 0L)
    classTotal[y[s]] <- classTotal[y[s]] + weights[s]
  grown <- ops$buildtree(buildtree_args(
    sortOrder = restricted$sortOrder, valueRank = presorted$valueRank, classLabel = y,
    varCount = V, sampleCount = n, classCount = K, classTotal = classTotal,
    nodeCapacity = M, minNodeSize = minNodeSize, sampleWeight = weights,
    inBagCount = restricted$inBagCount, omega = omega))
  splitValue <- ops$Xtranslate(x, V, M, n, grown$splitVar, grown$splitLow,
                               grown$splitHigh, rep(-2, M), grown$nodeState,
                               grown$nodeCount)
  onTrain <- ops$predictClassTree(x, n, V, grown$childNode, grown$nodeState,
                                  splitValue, grown$splitVar,
                                  grown$terminalClass)
  onNew <- ops$predictClassTree(xPredict, ncol(xPredict), V, grown$childNode,
                                grown$nodeState, splitValue, grown$splitVar,
                                grown$terminalClass)
  list(presorted = presorted, restricted = restricted, tree = grown,
       splitValue = splitValue, onTrain = onTrain, onNew = onNew)
}

test_that("a whole tree grows and predicts as the chain of references", {
  needed <- c("quill_test_makeA", "quill_test_matrixCopy", "quill_test_modA",
              "quill_test_buildtree", "quill_test_Xtranslate",
              "quill_test_predictClassTree")
  skip_if_not(all(vapply(needed, lit_has_entry, logical(1))))
  for (seed in 1:150) {
    set.seed(seed)
    V <- sample(1:8, 1)
    n <- sample(2:40, 1)
    K <- sample(2:4, 1)
    x <- lit_random_data(V, n)
    y <- if (n >= K) lit_random_labels(n, K) else sample(K, n, TRUE)
    counts <- tabulate(sample(n, n, TRUE), n)
    inBag <- as.integer(counts > 0L)
    weights <- counts * sample(c(0.5, 1, 1 / 3), 1)
    omega <- as.integer(sample(V, sample(1:5, 1), TRUE) - 1L)
    M <- lit_odd_capacity()
    minNodeSize <- sample(0:2, 1)
    # new samples: training values (thresholds lie between them), thresholds
    # themselves (equality goes left), NaN (goes right)
    xPredict <- cbind(x[, sample(n, min(n, 5L)), drop = FALSE],
                      matrix(rnorm(V * 4), V))
    xPredict[sample(length(xPredict), 2)] <- NaN
    lib <- lit_seeded(seed, function() grow_one_tree(lit_lib_ops, x, y, K, inBag,
                                                 weights, omega, M,
                                                 minNodeSize, xPredict))
    ref <- lit_seeded(seed, function() grow_one_tree(lit_ops, x, y, K, inBag,
                                                 weights, omega, M,
                                                 minNodeSize, xPredict))
    info <- paste("seed", seed)
    lit_expect_same(c(lib$value, list(seed = lib$seed)),
                    c(ref$value, list(seed = ref$seed)), info)
    # thresholds met exactly: every internal node's own value goes left
    tree <- ref$value$tree
    internal <- which(tree$nodeState == 1L)
    if (length(internal)) {
      xEq <- matrix(1e9, V, length(internal))
      xEq[cbind(tree$splitVar[internal], seq_along(internal))] <- ref$value$splitValue[internal]
      got <- lit_lib_ops$predictClassTree(xEq, ncol(xEq), V, tree$childNode,
                                      tree$nodeState, ref$value$splitValue,
                                      tree$splitVar, tree$terminalClass)
      expect_identical(got, lit_predictClassTree(xEq, ncol(xEq), V,
                                                 tree$childNode, tree$nodeState,
                                                 ref$value$splitValue,
                                                 tree$splitVar,
                                                 tree$terminalClass),
                       info = info)
    }
  }
})

test_that("Xtranslate leaves every node but the split ones as it was; prediction at any stride", {
  skip_if_not(lit_has_entry("quill_test_Xtranslate"))
  for (seed in 1:200) {
    ti <- lit_random_tree_input(seed, n = sample(2:30, 1))
    a <- lit_buildtree_args(ti)
    set.seed(seed)
    tree <- do.call(lit_buildtree, a)
    junk <- round(rnorm(a$nodeCapacity), 3)
    got <- lit_lib_ops$Xtranslate(ti$x, ti$V, a$nodeCapacity, ti$n, tree$splitVar,
                              tree$splitLow, tree$splitHigh, junk,
                              tree$nodeState, tree$nodeCount)
    expect_identical(got, lit_Xtranslate(as.double(ti$x), ti$V, tree$splitVar,
                                         tree$splitLow, tree$splitHigh, junk,
                                         tree$nodeState, tree$nodeCount),
                     info = paste("seed", seed))
    # rows longer than varCount: the stride is the row length given
    rowLength <- ti$V + sample(0:3, 1)
    count <- sample(0:6, 1)
    xPredict <- round(rnorm(rowLength * count), 1)
    xPredict[runif(length(xPredict)) < 0.1] <- NaN
    lit_expect_same(
      lit_lib_ops$predictClassTree(xPredict, count, rowLength, tree$childNode,
                                   tree$nodeState, got, tree$splitVar,
                                   tree$terminalClass),
      lit_predictClassTree(xPredict, count, rowLength, tree$childNode,
                           tree$nodeState, got, tree$splitVar,
                           tree$terminalClass),
      paste("prediction seed", seed))
  }
})
