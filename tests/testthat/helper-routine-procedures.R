# Argument lists of the three procedures, on data x as R's V x n matrix (one
# column per sample: the library's layout) or as a vector with its dims.
# The formals are the routine's arguments in its order, dims last; any of
# them can be given by name. Defaults that name K, kept or size are evaluated
# after the body has set them, so the work space follows from the data and
# the settings. `size` holds the counts the outputs are sized for: the ones
# handed in, unless a test hands in counts that the routine ought to refuse.

classAgregTree_args <- function(
    x, classLabel, classCount = max(classLabel), options = c(0L, 0L, 0L, 0L),
    treeCount = 5L, iterationCount = 3L, stableIteration = -1L, varsPerTree = 2L,
    topCount = 2L, nodeCapacity = 15L, treeNodeCount = integer(size$trees),
    nodeState = integer(size$m * kept), splitVar = integer(size$m * kept),
    childNode = integer(2 * size$m * kept), terminalClass = integer(size$m * kept),
    splitValue = double(size$m * kept),
    treeBagCount = integer(if (isTRUE(options[2] != 0)) size$n * size$trees else 1),
    meanOobError = double(size$iterations + 1), proba = double(size$v),
    dims = c(NROW(x), NCOL(x)),
    size = list(n = dims[2], v = dims[1], trees = treeCount,
                iterations = iterationCount, m = nodeCapacity)) {
  # the record of every tree, or only of the last one
  kept <- if (isTRUE(options[3] != 0)) size$trees else 1
  routine_args_here("classAgregTree")
}

# `fill` is what the outputs hold before the call.
classLearn_args <- function(
    x, classLabel, classCount = max(classLabel), treeCount = 5L, varsPerTree = 2L,
    topVarCount = dims[1], classPrior = rep(1, K), voteDivisor = rep(1, K),
    trainVotes = rep(fill, size$n * size$classes), nodeCapacity = 15L,
    treeNodeCount = rep(fill, size$trees), nodeState = rep(fill, size$m),
    splitVar = rep(fill, size$m), childNode = rep(fill, 2 * size$m),
    terminalClass = rep(fill, size$m), splitValue = rep(fill, size$m), testX = x,
    testLabel = classLabel, testCount = length(testLabel),
    testVotes = rep(fill, size$tests * size$classes), testForestClass = rep(fill, size$tests),
    trainForestClass = rep(fill, size$n), testError = rep(fill, size$trees),
    trainError = rep(fill, size$trees), varScore = rev(seq_len(max(dims[1], 1))) + 0,
    useClassWeight = 0L, classWeight = rep(1, K), dims = c(NROW(x), NCOL(x)),
    size = list(n = dims[2], classes = K, trees = treeCount, m = nodeCapacity,
                tests = testCount),
    fill = 0) {
  K <- max(2L, as.integer(classCount)) # one class is taken as two
  routine_args_here("classLearn")
}

# One weighting iteration through its test entry.
classForest_args <- function(
    x, classLabel, classCount = max(classLabel), options = c(0L, 1L, 1L, 0L),
    treeCount = 3L, varsPerTree = V, classFrequency = double(K), nodeCapacity = 15L,
    treeNodeCount = integer(treeCount), nodeState = integer(nodeCapacity * kept),
    splitVar = integer(nodeCapacity * kept), childNode = integer(2 * nodeCapacity * kept),
    terminalClass = integer(nodeCapacity * kept), splitValue = double(nodeCapacity * kept),
    treeError = double(treeCount),
    treeBagCount = integer(if (options[2] != 0) n * treeCount else 1),
    giniDecrease = double(V), classTotalLeft = double(K), classTotalRight = double(K),
    nodeClassTotal = double(K * nodeCapacity), classTotal = double(K),
    sampleWeight = double(n), splitHigh = integer(nodeCapacity),
    splitLow = integer(nodeCapacity), nodeSpan = integer(nodeCapacity),
    nodeFirstPos = integer(nodeCapacity), inBag = integer(n), terminalNode = integer(n),
    moveScratch = integer(n), nodeSamples = integer(n), splitVarFlag = integer(V),
    treeClass = integer(n), classSize = integer(K), goesLeft = integer(n),
    sortOrder = integer(n * V), bagSortOrder = integer(n * V), valueRank = integer(n * V),
    proba = rep(1 / V, V), omega = integer(varsPerTree), gradient = double(V),
    iteration = 1L, meanOobError = double(iteration + 1), cumProba = double(V),
    varOrder = integer(V), bagCount = integer(n), classWeight = double(K),
    dims = c(NROW(x), NCOL(x))) {
  V <- dims[1]
  n <- dims[2]
  K <- max(2L, as.integer(classCount))
  kept <- if (options[3] != 0) treeCount else 1
  routine_args_here("quill_test_classForest")
}
