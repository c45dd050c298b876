# The R functions' trees on missing cells against their literal references
# (helper-reference-split.R, -tree.R, -predict.R, -procedures.R with
# `missing`): one tree grown on the packed layout, and whole weighting and
# fixed-ranking runs on R's generator, .Random.seed included.

# R's matrix (samples in rows, NA for missing cells) for the library's
# layout x (one column per sample).
samples_in_rows <- function(x) t(x)

# One packed tree through its test entry, and the literal grower on the
# row-major order of the same data.
grow_packed_args <- function(x, label, weight, inBag, omega, capacity, minNodeSize, K) {
  V <- nrow(x)
  n <- ncol(x)
  classTotal <- double(K)
  for (s in which(inBag != 0L)) classTotal[label[s]] <- classTotal[label[s]] + weight[s]
  M <- capacity
  routine_args("quill_test_growPacked", list(
    x = samples_in_rows(x), dims = c(n, V), classLabel = label, classCount = K,
    sampleWeight = weight, inBag = inBag, classTotal = classTotal, omega = omega,
    varsPerTree = length(omega), nodeCapacity = M, minNodeSize = minNodeSize,
    nodeState = integer(M), splitVar = integer(M), childNode = integer(2 * M),
    terminalClass = integer(M), missingLeft = integer(M), splitLow = integer(M),
    splitHigh = integer(M), giniDecrease = double(V), splitVarFlag = integer(V),
    nodeCount = 0L))
}

literal_packed_tree <- function(a, x) {
  V <- nrow(x)
  n <- ncol(x)
  K <- a$classCount
  M <- a$nodeCapacity
  presorted <- lit_makeA(x, V, n)
  restricted <- lit_modA(presorted$sortOrder, V, n, a$inBag)
  lit_buildtree(
    restricted$sortOrder, presorted$valueRank, a$classLabel, V, n, K, integer(2 * M),
    integer(M), integer(M), integer(M), double(V), integer(M), integer(M), integer(M),
    double(M * K), a$classTotal, integer(n), M, integer(n), a$minNodeSize, integer(n),
    a$varsPerTree, integer(V), integer(M), 0L, a$sampleWeight, double(K), double(K),
    restricted$inBagCount, a$omega, missing = is.na(as.double(x)))
}

tree_fields <- c("nodeState", "splitVar", "childNode", "terminalClass", "missingLeft",
                 "splitLow", "splitHigh", "giniDecrease", "splitVarFlag", "nodeCount")

grow_both <- function(a, x, seed) {
  lib <- lit_seeded(seed, function() call_routine("quill_test_growPacked", a)[tree_fields])
  ref <- lit_seeded(seed, function() literal_packed_tree(a, x)[tree_fields])
  list(lib = lib, ref = ref)
}

test_that("a root's missing samples go to the better side of its cut, equal sides left", {
  skip_if_not(lit_has_entry("quill_test_growPacked"))
  one <- function(values, label, weight = rep(1, length(label))) {
    x <- matrix(values, nrow = 1L)
    grow_packed_args(x, as.integer(label), weight, rep(1L, length(label)), 0L, 3L, 0L, 2L)
  }
  cases <- list(
    list(name = "missing samples of the left class", values = c(1, 2, 3, 4, NA, NA),
         label = c(1, 1, 2, 2, 1, 1), left = 1L, low = 2L),
    list(name = "missing samples of the right class", values = c(1, 2, 3, 4, NaN, NA),
         label = c(1, 1, 2, 2, 2, 2), left = 0L, low = 2L),
    list(name = "both sides equal", values = c(1, 2, 3, 4, NA, NA),
         label = c(1, 1, 2, 2, 1, 2), left = 1L, low = 2L),
    list(name = "missing cells first in the sample order", values = c(NA, 4, 3, NA, 2, 1),
         label = c(2, 2, 2, 2, 1, 1), left = 0L, low = 5L),
    list(name = "a heavy missing sample", values = c(1, 2, 3, 4, NA),
         label = c(1, 1, 2, 2, 2), weight = c(1, 1, 1, 1, 3), left = 0L, low = 2L),
    list(name = "none missing: the heavier right child", values = c(1, 2, 3, 4, 5),
         label = c(1, 1, 2, 2, 2), left = 0L, low = 2L),
    list(name = "none missing: the heavier left child", values = c(1, 2, 3, 4, 5),
         label = c(1, 1, 1, 2, 2), left = 1L, low = 3L),
    list(name = "none missing: equal children go left", values = c(1, 2, 3, 4),
         label = c(1, 1, 2, 2), left = 1L, low = 2L))
  for (cs in cases) for (seed in 1:4) {
    weight <- if (is.null(cs$weight)) rep(1, length(cs$label)) else cs$weight
    a <- one(cs$values, cs$label, weight)
    both <- grow_both(a, matrix(cs$values, nrow = 1L), seed)
    lit_expect_same(both$lib, both$ref, paste(cs$name, "seed", seed))
    expect_identical(both$lib$value$nodeState, c(1L, -1L, -1L), info = cs$name)
    expect_identical(both$lib$value$missingLeft[1L], cs$left, info = cs$name)
    expect_identical(both$lib$value$splitLow[1L], cs$low, info = cs$name)
  }
  # a variable with a single present value cannot split
  a <- one(c(1, NA, NA, 1, NA), c(1, 2, 1, 2, 2))
  got <- call_routine("quill_test_growPacked", a)
  expect_identical(got$nodeCount, 1L)
})

test_that("packed trees on missing cells equal the literal grower", {
  skip_if_not(lit_has_entry("quill_test_growPacked"))
  sides <- 0
  for (seed in 1:300) {
    set.seed(seed)
    K <- sample(2:3, 1)
    V <- sample(1:5, 1)
    n <- sample(4:40, 1)
    y <- if (n >= K) lit_random_labels(n, K) else sample(K, n, TRUE)
    x <- with_missing_cells(lit_random_data(V, n), y, shares = c(0, 0.1, 0.3, 0.6, 1))
    inBag <- as.integer(runif(n) < sample(c(0.6, 1), 1))
    if (!any(inBag)) inBag[1L] <- 1L
    w <- lit_random_weights(n)
    if (runif(1) < 0.4) w[] <- 1
    w[inBag == 0L] <- 0
    omega <- as.integer(sample(V, sample(1:5, 1), TRUE) - 1L)
    a <- grow_packed_args(x, y, w, inBag, omega, lit_odd_capacity(), sample(0:2, 1), K)
    both <- grow_both(a, x, seed)
    lit_expect_same(both$lib, both$ref, paste("seed", seed))
    split <- both$ref$value$nodeState == 1L
    sides <- sides + c(sum(both$ref$value$missingLeft[split]), sum(!both$ref$value$missingLeft[split]))
  }
  # both sides occur
  expect_true(all(sides > 50))
})

# A weighting run of learn_weights() on R's generator, with the literal
# driver's argument list for the same run (whose check ranks the weights).
missing_weighting_case <- function(seed) {
  set.seed(seed)
  K <- sample(2:3, 1)
  V <- sample(2:7, 1)
  n <- sample((K + 4L):40, 1)
  y <- lit_random_labels(n, K)
  x <- with_missing_cells(lit_random_data(V, n, constant = FALSE), y)
  options <- c(sample(0:3, 1), sample(0:1, 1), sample(0:1, 1), sample(0:1, 1))
  M <- lit_odd_capacity()
  a <- classAgregTree_args(x, y, K, options, treeCount = sample(1:4, 1),
                           iterationCount = sample(1:5, 1), stableIteration = 0L,
                           varsPerTree = sample(V, 1), topCount = sample(V, 1),
                           nodeCapacity = M)
  a$missingLeft <- integer(length(a$nodeState))
  settings <- list(trees = a$treeCount, iterations = a$iterationCount,
                   vars_per_tree = a$varsPerTree, check_size = a$topCount,
                   node_capacity = M, check_period = options[1],
                   keep_bag_counts = options[2] == 1L, keep_all_trees = options[3] == 1L,
                   class_weighted = options[4] == 1L, score = 0L,
                   balanced_classes = FALSE, sequential_rng = TRUE, threads = 1L,
                   verbose = FALSE)
  list(x = x, y = y, K = K, a = a, settings = settings)
}

test_that("learn_weights' run on missing cells equals the literal driver", {
  skip_if_not(lit_has_entry("classAgregTree"))
  for (seed in 1:80) {
    cs <- missing_weighting_case(seed)
    lib <- lit_seeded(seed, function()
      .Call(quill:::quill_learn_weights, samples_in_rows(cs$x), cs$y, cs$K, NULL, cs$settings))
    ref <- lit_seeded(seed, function() lit_classAgregTree(cs$a, lit_missing_ops(cs$x))$args)
    r <- ref$value
    expected <- list(weights = r$proba, mean_oob_error = r$meanOobError,
                     stable_iteration = r$stableIteration, node_counts = r$treeNodeCount,
                     node_state = r$nodeState, split_var = r$splitVar,
                     child_node = r$childNode, terminal_class = r$terminalClass,
                     split_value = r$splitValue, missing_left = r$missingLeft,
                     bag_counts = if (cs$settings$keep_bag_counts) r$treeBagCount
                                  else integer(0))
    lit_expect_same(list(lib$value[names(expected)], lib$seed), list(expected, ref$seed),
                    paste("seed", seed))
  }
})

# A fixed-ranking run of learn_curves() on R's generator, test samples with
# missing cells too, and the literal procedure's argument list.
missing_curves_case <- function(seed) {
  set.seed(seed)
  K <- sample(2:3, 1)
  V <- sample(1:7, 1)
  n <- sample((K + 4L):40, 1)
  y <- lit_random_labels(n, K)
  x <- with_missing_cells(lit_random_data(V, n, constant = FALSE), y)
  testCount <- sample(c(1L, 6L, 15L), 1)
  testY <- sample(K, testCount, TRUE)
  testX <- with_missing_cells(lit_random_data(V, testCount), testY)
  varsPerTree <- sample(V, 1)
  top <- if (varsPerTree < V && runif(1) < 0.6) sample((varsPerTree + 1L):V, 1)
         else sample(varsPerTree, 1)
  # the first variable, which can always split, ranks first
  score <- c(2, runif(V - 1L))
  prior <- sample(c(0.5, 1, 1, 2, 1 / 3), K, TRUE)
  divisor <- sample(c(1, 0.5, 0.75, 1 / 3), K, TRUE)
  weighted <- sample(0:1, 1)
  classWeight <- runif(K)
  M <- lit_odd_capacity()
  a <- classLearn_args(x, y, K, treeCount = sample(1:5, 1), varsPerTree = varsPerTree,
                       topVarCount = top, classPrior = prior, voteDivisor = divisor,
                       nodeCapacity = M, testX = testX, testLabel = testY,
                       varScore = score, useClassWeight = weighted,
                       classWeight = classWeight)
  a$missingLeft <- integer(M)
  settings <- list(trees = a$treeCount, top_count = top, vars_per_tree = varsPerTree,
                   node_capacity = M, class_weighted = weighted == 1L, keep_forest = FALSE,
                   threads = 1L, sequential_rng = TRUE)
  list(x = x, y = y, testX = testX, testY = testY, K = K, score = score, prior = prior,
       divisor = divisor, classWeight = classWeight, a = a, settings = settings)
}

test_that("learn_curves' run on missing cells equals the literal procedure", {
  skip_if_not(lit_has_entry("classLearn"))
  for (seed in 1:80) {
    cs <- missing_curves_case(seed)
    lib <- lit_seeded(seed, function()
      .Call(quill:::quill_learn_curves, samples_in_rows(cs$x), cs$y,
            samples_in_rows(cs$testX), cs$testY, NULL, cs$K, cs$score, cs$prior,
            cs$divisor, cs$classWeight, cs$settings))
    ref <- lit_seeded(seed, function() lit_classLearn(cs$a, lit_missing_ops(cs$x)))
    r <- ref$value
    expected <- list(test_error = r$testError, train_error = r$trainError,
                     node_counts = r$treeNodeCount, test_votes = r$testVotes,
                     train_votes = r$trainVotes, test_class = r$testForestClass,
                     train_class = r$trainForestClass, node_state = r$nodeState,
                     split_var = r$splitVar, child_node = r$childNode,
                     terminal_class = r$terminalClass, split_value = r$splitValue,
                     missing_left = r$missingLeft)
    lit_expect_same(list(lib$value[names(expected)], lib$seed), list(expected, ref$seed),
                    paste("seed", seed))
  }
})

test_that("on complete data the runs are the raw routine's, missing values going to the heavier child", {
  skip_if_not(lit_has_entry("classAgregTree"))
  for (seed in 101:130) {
    cs <- missing_weighting_case(seed)
    x <- cs$x
    x[is.na(x)] <- 0.25
    a <- cs$a
    a$x <- as.double(x)
    lib <- lit_seeded(seed, function()
      .Call(quill:::quill_learn_weights, samples_in_rows(x), cs$y, cs$K, NULL, cs$settings))
    ref <- lit_seeded(seed, function() lit_classAgregTree(a, lit_missing_ops(x))$args)
    a$missingLeft <- NULL
    raw <- lit_seeded(seed, function() {
      utils::capture.output(r <- call_routine("classAgregTree", a))
      r
    })
    info <- paste("seed", seed)
    # the reference's own trees on missing cells are the raw routine's here
    plain <- ref$value
    plain$missingLeft <- NULL
    lit_expect_same(raw, list(value = plain, seed = ref$seed), info)
    expect_identical(lib$value$weights, raw$value$proba, info = info)
    expect_identical(lib$value$node_state, raw$value$nodeState, info = info)
    expect_identical(lib$value$split_value, raw$value$splitValue, info = info)
    expect_identical(lib$value$missing_left, ref$value$missingLeft, info = info)
    expect_identical(lib$seed, raw$seed, info = info)
  }
})
