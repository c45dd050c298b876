# Argument lists of the routines that grow one tree: presort, compaction,
# split search, partition, growth and thresholds. Sort orders and ranks are
# n x V row-major integer vectors, as the routines read them. The formals are
# the routine's arguments in its order; what the data fixes has a default.

makeA_args <- function(x, dims = dim(x), sortOrder = integer(prod(dims)),
                       valueRank = integer(prod(dims))) {
  routine_args_here("quill_test_makeA")
}

# inBagCount starts at -1 so that a test sees it written.
modA_args <- function(sortOrder, dims, inBag, inBagCount = -1L) {
  routine_args_here("quill_test_modA")
}

findbestsplit_args <- function(
    sortOrder, valueRank, classLabel, varCount, classCount, firstPos = 1L, lastPos,
    classTotal, bestVar = 0L, splitDecrease = 0, bestSplit = 0L, noSplit = 0L,
    varsPerTree = length(omega), sampleWeight, classTotalRight = double(K),
    classTotalLeft = double(K), omega) {
  K <- max(2L, as.integer(classCount))
  routine_args_here("findbestsplit")
}

movedata_args <- function(sortOrder, moveScratch = integer(sampleCount), varCount, sampleCount,
                          firstPos, lastPos, goesLeft = integer(sampleCount),
                          nodeSamples = integer(sampleCount), bestVar, bestSplit,
                          leftEnd = -1L) {
  routine_args_here("movedata")
}

# The arrays of buildtree that hold one entry per node: two children each,
# one population per class.
buildtree_per_node <- function(classCount) {
  c(childNode = 2, splitVar = 1, splitLow = 1, splitHigh = 1, nodeState = 1, nodeSpan = 1,
    nodeFirstPos = 1, nodeClassTotal = classCount, terminalClass = 1)
}

# buildtree, or its test entry, on the presorted in-bag samples of the root.
# The per-node arrays hold nodeSlots nodes (more than nodeCapacity when a
# test wants room above it) of nodeFill; the other work vectors start at 0.
buildtree_args <- function(
    sortOrder, valueRank, classLabel, varCount, sampleCount, classCount,
    childNode = node$childNode, splitVar = node$splitVar, splitLow = node$splitLow,
    splitHigh = node$splitHigh, giniDecrease = double(varCount), nodeState = node$nodeState,
    nodeSpan = node$nodeSpan, nodeFirstPos = node$nodeFirstPos,
    nodeClassTotal = node$nodeClassTotal, classTotal, moveScratch = integer(sampleCount),
    nodeCapacity, goesLeft = integer(sampleCount), minNodeSize = 0L,
    nodeSamples = integer(sampleCount), varsPerTree = length(omega),
    splitVarFlag = integer(varCount), terminalClass = node$terminalClass, nodeCount = 0L,
    sampleWeight, classTotalRight = double(K), classTotalLeft = double(K), inBagCount, omega,
    nodeSlots = nodeCapacity, nodeFill = 0) {
  K <- max(2L, as.integer(classCount))
  node <- lapply(buildtree_per_node(K), function(per) rep(nodeFill, per * nodeSlots))
  routine_args_here("buildtree")
}

# x as R's V x n matrix or as a vector with varCount and sampleCount.
Xtranslate_args <- function(x, varCount = NROW(x), nodeCapacity = length(nodeState),
                            sampleCount = NCOL(x), splitVar, splitLow, splitHigh,
                            splitValue = double(nodeCapacity), nodeState, nodeCount) {
  routine_args_here("quill_test_Xtranslate")
}
