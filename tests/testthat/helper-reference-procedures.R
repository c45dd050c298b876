# Literal R references of the procedures: one weighting iteration
# (classForest), the weighting driver (classAgregTree) and learning on a fixed
# ranking (classLearn).
#
# The procedures are written once over a set of building blocks `ops`:
# lit_ops are the literal R references of this directory, and lit_lib_ops (in
# helper-reference-library.R) are the library's own exported pieces. Composing
# the library's pieces by these steps must give what the procedures give.
#
# Argument lists are named lists holding exactly what .C() receives (built by
# helper-routine-procedures.R), and the references return the same list with
# every vector as the routine leaves it.
#
# The R functions' trees on missing cells are the same procedures over
# lit_missing_ops(x): their lists then also hold missingLeft, the record's
# side of every split's missing samples, which prediction follows.

lit_ops <- list(
  makeA = function(x, V, n, valueRank) lit_makeA(x, V, n, valueRank),
  matrixCopy = function(rowCount, colCount, source, destination) {
    destination[seq_len(rowCount * colCount)] <- source[seq_len(rowCount * colCount)]
    destination
  },
  modA = function(sortOrder, V, n, inBag) lit_modA(sortOrder, V, n, inBag),
  draw_omega = function(proba, V, omega, varsPerTree, cumProba, varOrder)
    lit_draw_omega(proba[seq_len(V)], varsPerTree),
  buildtree = function(args) do.call(lit_buildtree, args),
  Xtranslate = function(x, V, M, n, splitVar, splitLow, splitHigh, splitValue,
                        nodeState, nodeCount)
    lit_Xtranslate(x, V, splitVar, splitLow, splitHigh, splitValue, nodeState,
                   nodeCount),
  predictClassTree = function(xPredict, count, rowLength, childNode, nodeState,
                              splitValue, splitVar, terminalClass, missingLeft = NULL)
    lit_predictClassTree(xPredict, count, rowLength, childNode, nodeState,
                         splitValue, splitVar, terminalClass, missingLeft),
  oobTree = lit_oobTree,
  oobTreeWeight = lit_oobTreeWeight,
  TestSetError = function(voteCounts, treeClass, classLabel, forestClass,
                          count, classCount, treeNumber, errorRate,
                          voteDivisor, useClassWeight, classWeight)
    lit_forestError(voteCounts, treeClass, classLabel, forestClass, count,
                    classCount, treeNumber, errorRate, voteDivisor,
                    useClassWeight, classWeight),
  inbagError = function(count, classCount, classLabel, voteCounts, errorRate,
                        forestClass, voteDivisor, treeClass, treeNumber,
                        useClassWeight, classWeight)
    lit_forestError(voteCounts, treeClass, classLabel, forestClass, count,
                    classCount, treeNumber, errorRate, voteDivisor,
                    useClassWeight, classWeight)
)

# The building blocks of the R functions' trees on data x (the library's
# layout) with missing cells.
lit_missing_ops <- function(x) {
  missing <- is.na(as.double(x))
  ops <- lit_ops
  ops$buildtree <- function(args) do.call(lit_buildtree, c(args, list(missing = missing)))
  ops
}

# A tree's classes of the samples of xPredict, through the record's side of
# missing values when it has one.
lit_predict_tree <- function(ops, missingLeft, ...) {
  if (is.null(missingLeft)) ops$predictClassTree(...)
  else ops$predictClassTree(..., missingLeft = missingLeft)
}

lit_zero <- function(v, from, count) {
  v[from + seq_len(count)] <- if (is.integer(v)) 0L else 0
  v
}

lit_effective_classes <- function(classCount) if (classCount == 1L) 2L else classCount

lit_classForest <- function(a, ops = lit_ops) {
  V <- a$dims[1]
  n <- a$dims[2]
  K <- lit_effective_classes(a$classCount)
  treeCount <- a$treeCount
  varsPerTree <- a$varsPerTree
  M <- a$nodeCapacity
  keepBagCounts <- a$options[2]
  keepAllTrees <- a$options[3]
  useClassWeight <- a$options[4]
  iteration <- a$iteration

  a$classSize <- lit_zero(a$classSize, 0L, K)
  a$classFrequency <- lit_zero(a$classFrequency, 0L, K)
  for (s in seq_len(n)) {
    y <- a$classLabel[s]
    a$classSize[y] <- a$classSize[y] + 1L
  }
  # a draw's weight: its class frequency, or n / (K^2 size) for balanced classes
  for (k in seq_len(K))
    a$classFrequency[k] <- if (isTRUE(a$balancedClasses)) n / (K * K * a$classSize[k])
                           else a$classSize[k] / n
  a$classWeight <- lit_zero(a$classWeight, 0L, K)
  if (useClassWeight == 1L)
    for (k in seq_len(K)) a$classWeight[k] <- 1 / (K * a$classSize[k])
  a$giniDecrease <- lit_zero(a$giniDecrease, 0L, V)
  a$treeError <- lit_zero(a$treeError, 0L, treeCount)

  presorted <- ops$makeA(a$x, V, n, a$valueRank)
  a$sortOrder <- presorted$sortOrder
  a$valueRank <- presorted$valueRank

  a$treeNodeCount <- lit_zero(a$treeNodeCount, 0L, treeCount)
  treeBase <- 0L
  bagBase <- 0L
  for (t in seq_len(treeCount)) {
    repeat {
      a$nodeState <- lit_zero(a$nodeState, treeBase, M)
      a$childNode <- lit_zero(a$childNode, 2L * treeBase, 2L * M)
      a$splitValue <- lit_zero(a$splitValue, treeBase, M)
      a$terminalClass <- lit_zero(a$terminalClass, treeBase, M)
      a$splitVar <- lit_zero(a$splitVar, treeBase, M)
      a$splitVarFlag <- lit_zero(a$splitVarFlag, 0L, V)
      a$nodeSamples <- lit_zero(a$nodeSamples, 0L, n)
      repeat {
        a$classTotal <- lit_zero(a$classTotal, 0L, K)
        a$inBag <- lit_zero(a$inBag, 0L, n)
        a$sampleWeight <- lit_zero(a$sampleWeight, 0L, n)
        a$bagCount <- lit_zero(a$bagCount, 0L, n)
        for (d in seq_len(n)) {
          s <- trunc(runif(1) * n) + 1
          a$bagCount[s] <- a$bagCount[s] + 1L
          y <- a$classLabel[s]
          a$classTotal[y] <- a$classTotal[y] + a$classFrequency[y]
          a$inBag[s] <- 1L
          a$sampleWeight[s] <- a$sampleWeight[s] + a$classFrequency[y]
        }
        if (!any(a$classTotal[seq_len(K)] == 0) && any(a$inBag[seq_len(n)] == 0L))
          break
      }
      minNodeSize <- as.integer(trunc(min(a$classTotal[seq_len(K)])))
      if (keepBagCounts != 0L)
        a$treeBagCount[bagBase + seq_len(n)] <- a$bagCount[seq_len(n)]
      a$bagSortOrder <- ops$matrixCopy(n, V, a$sortOrder, a$bagSortOrder)
      restricted <- ops$modA(a$bagSortOrder, V, n, a$inBag)
      a$bagSortOrder <- restricted$sortOrder
      inBagCount <- restricted$inBagCount
      a$omega <- lit_zero(a$omega, 0L, varsPerTree)
      drawn <- ops$draw_omega(a$proba, V, a$omega, varsPerTree, a$cumProba,
                              a$varOrder)
      a$omega <- drawn$omega
      a$cumProba <- drawn$cumProba
      a$varOrder <- drawn$varOrder

      slice <- treeBase + seq_len(M)
      slice2 <- 2L * treeBase + seq_len(2L * M)
      grown <- ops$buildtree(list(
        sortOrder = a$bagSortOrder, valueRank = a$valueRank,
        classLabel = a$classLabel, varCount = V, sampleCount = n,
        classCount = K, childNode = a$childNode[slice2],
        splitVar = a$splitVar[slice], splitLow = a$splitLow,
        splitHigh = a$splitHigh, giniDecrease = a$giniDecrease,
        nodeState = a$nodeState[slice], nodeSpan = a$nodeSpan,
        nodeFirstPos = a$nodeFirstPos, nodeClassTotal = a$nodeClassTotal,
        classTotal = a$classTotal, moveScratch = a$moveScratch,
        nodeCapacity = M, goesLeft = a$goesLeft, minNodeSize = minNodeSize,
        nodeSamples = a$nodeSamples, varsPerTree = varsPerTree,
        splitVarFlag = a$splitVarFlag,
        terminalClass = a$terminalClass[slice],
        nodeCount = a$treeNodeCount[t], sampleWeight = a$sampleWeight,
        classTotalRight = a$classTotalRight,
        classTotalLeft = a$classTotalLeft, inBagCount = inBagCount,
        omega = a$omega))
      a$bagSortOrder <- grown$sortOrder
      a$childNode[slice2] <- grown$childNode
      a$splitVar[slice] <- grown$splitVar
      a$splitLow <- grown$splitLow
      a$splitHigh <- grown$splitHigh
      a$giniDecrease <- grown$giniDecrease
      a$nodeState[slice] <- grown$nodeState
      a$nodeSpan <- grown$nodeSpan
      a$nodeFirstPos <- grown$nodeFirstPos
      a$nodeClassTotal <- grown$nodeClassTotal
      a$classTotal <- grown$classTotal
      a$moveScratch <- grown$moveScratch
      a$goesLeft <- grown$goesLeft
      a$nodeSamples <- grown$nodeSamples
      a$splitVarFlag <- grown$splitVarFlag
      a$terminalClass[slice] <- grown$terminalClass
      a$treeNodeCount[t] <- grown$nodeCount
      a$classTotalRight <- grown$classTotalRight
      a$classTotalLeft <- grown$classTotalLeft
      if (!is.null(grown$missingLeft)) a$missingLeft[slice] <- grown$missingLeft
      if (a$treeNodeCount[t] != 1L) break
    }
    nodeCount <- a$treeNodeCount[t]
    a$splitValue[slice] <- ops$Xtranslate(a$x, V, M, n, a$splitVar[slice],
                                          a$splitLow, a$splitHigh,
                                          a$splitValue[slice],
                                          a$nodeState[slice], nodeCount)
    a$treeClass <- lit_zero(a$treeClass, 0L, n)
    a$terminalNode <- lit_zero(a$terminalNode, 0L, n)
    predicted <- lit_predict_tree(ops, a$missingLeft[slice], a$x, n, V,
                                  a$childNode[slice2], a$nodeState[slice],
                                  a$splitValue[slice], a$splitVar[slice],
                                  a$terminalClass[slice])
    a$treeClass <- predicted$treeClass
    a$terminalNode <- predicted$terminalNode
    a$treeError <- if (useClassWeight == 1L)
      ops$oobTreeWeight(n, a$classLabel, a$treeClass, a$inBag, a$treeError,
                        t - 1L, a$classWeight)
    else
      ops$oobTree(n, a$classLabel, a$treeClass, a$inBag, a$treeError, t - 1L)
    for (k in seq_len(varsPerTree)) {
      v <- a$omega[k] + 1L
      a$gradient[v] <- a$gradient[v] +
        a$treeError[t] / (10000 * a$proba[v] * (iteration + 1L))
    }
    if (keepAllTrees != 0L) treeBase <- treeBase + M
    if (keepBagCounts != 0L) bagBase <- bagBase + n
  }
  total <- 0
  for (t in seq_len(treeCount)) total <- total + a$treeError[t]
  a$meanOobError[iteration + 1L] <- (a$meanOobError[iteration + 1L] + total) / treeCount
  a
}

lit_ranking <- function(proba) lit_revsort(as.double(proba), seq_along(proba) - 1L)$ib

# Returns list(args = the 20 arguments after the call, output = the lines).
lit_classAgregTree <- function(a, ops = lit_ops) {
  V <- a$dims[1]
  n <- a$dims[2]
  iterationCount <- a$iterationCount
  checkPeriod <- a$options[1]
  if (checkPeriod == 0L) checkPeriod <- iterationCount + 1L
  topCount <- a$topCount
  output <- character(0)
  previousRanking <- integer(V)
  if (V >= 1L) a$proba[seq_len(V)] <- lit_proba_init(V)
  a$meanOobError[seq_len(iterationCount + 1L)] <- 0
  if (iterationCount < 1L) return(list(args = a, output = output))
  # the iteration's work space, zero-filled as the driver allocates it
  f <- classForest_args(matrix(a$x, V, n), a$classLabel, a$classCount, a$options,
                        a$treeCount, a$varsPerTree, nodeCapacity = a$nodeCapacity,
                        proba = a$proba, iteration = 1L)
  f$balancedClasses <- a$balancedClasses
  for (i in seq_len(iterationCount)) {
    if (i %% checkPeriod == 0L) output <- c(output, sprintf("iteration %5d ", i))
    f$proba <- a$proba
    f$iteration <- i
    f$treeNodeCount <- a$treeNodeCount
    f$nodeState <- a$nodeState
    f$splitVar <- a$splitVar
    f$childNode <- a$childNode
    f$terminalClass <- a$terminalClass
    f$splitValue <- a$splitValue
    f$treeBagCount <- a$treeBagCount
    f$meanOobError <- a$meanOobError
    f$missingLeft <- a$missingLeft
    f <- lit_classForest(f, ops)
    a$treeNodeCount <- f$treeNodeCount
    a$nodeState <- f$nodeState
    a$splitVar <- f$splitVar
    a$childNode <- f$childNode
    a$terminalClass <- f$terminalClass
    a$splitValue <- f$splitValue
    a$treeBagCount <- f$treeBagCount
    a$meanOobError <- f$meanOobError
    a$missingLeft <- f$missingLeft
    if (V >= 1L)
      for (j in seq_len(V)) a$proba[j] <- a$proba[j] - f$gradient[j] / (i + 1L)
    a$proba <- lit_simplexe(a$proba)
    if (i == 1L) previousRanking <- lit_ranking(a$proba)
    if (i %% checkPeriod == 0L) {
      currentRanking <- lit_ranking(a$proba)
      stop_now <- FALSE
      if (i == 1L) {
        stableCount <- 0L
      } else {
        stableCount <- 0L
        for (j in seq_len(topCount)) for (k in seq_len(topCount))
          if (previousRanking[j] == currentRanking[k]) stableCount <- stableCount + 1L
        if (stableCount == topCount) {
          a$stableIteration <- as.integer(i)
          stop_now <- TRUE
        }
      }
      output <- c(output, sprintf("  stable variables:  %5d ", stableCount))
      previousRanking <- currentRanking
      if (stop_now) break
    }
  }
  list(args = a, output = output)
}

lit_classLearn <- function(a, ops = lit_ops) {
  V <- a$dims[1]
  n <- a$dims[2]
  K <- lit_effective_classes(a$classCount)
  treeCount <- a$treeCount
  varsPerTree <- a$varsPerTree
  topVarCount <- a$topVarCount
  testCount <- a$testCount
  useClassWeight <- a$useClassWeight
  M <- a$nodeCapacity

  ranked <- lit_revsort(as.double(a$varScore), seq_len(V) - 1L)
  rankedVar <- ranked$ib
  a$testVotes <- lit_zero(a$testVotes, 0L, testCount * K)
  a$trainVotes <- lit_zero(a$trainVotes, 0L, n * K)
  giniDecrease <- double(V)
  a$trainError <- lit_zero(a$trainError, 0L, treeCount)
  a$testError <- lit_zero(a$testError, 0L, treeCount)
  a$trainForestClass <- lit_zero(a$trainForestClass, 0L, n)
  a$testForestClass <- lit_zero(a$testForestClass, 0L, testCount)
  presorted <- ops$makeA(a$x, V, n, integer(n * V))
  sortOrder <- presorted$sortOrder
  valueRank <- presorted$valueRank
  a$treeNodeCount <- lit_zero(a$treeNodeCount, 0L, treeCount)

  bagSortOrder <- integer(n * V)
  omega <- integer(varsPerTree)
  classTotal <- double(K)
  classTotalLeft <- double(K)
  classTotalRight <- double(K)
  nodeClassTotal <- double(M * K)
  splitLow <- integer(M)
  splitHigh <- integer(M)
  nodeSpan <- integer(M)
  nodeFirstPos <- integer(M)
  moveScratch <- integer(n)
  goesLeft <- integer(n)
  nodeSamples <- integer(n)
  splitVarFlag <- integer(V)
  counter <- 0L
  while (counter < treeCount) {
    a$nodeState <- lit_zero(a$nodeState, 0L, M)
    a$childNode <- lit_zero(a$childNode, 0L, 2L * M)
    a$splitValue <- lit_zero(a$splitValue, 0L, M)
    a$terminalClass <- lit_zero(a$terminalClass, 0L, M)
    a$splitVar <- lit_zero(a$splitVar, 0L, M)
    splitVarFlag[] <- 0L
    nodeSamples[] <- 0L
    classTotal[] <- 0
    inBag <- integer(n)
    sampleWeight <- double(n)
    for (i in seq_len(n)) {
      c <- a$classLabel[i]
      classTotal[c] <- classTotal[c] + a$classPrior[c]
      sampleWeight[i] <- a$classPrior[c]
      inBag[i] <- 1L
    }
    minNodeSize <- as.integer(trunc(min(classTotal[seq_len(K)])))
    bagSortOrder <- ops$matrixCopy(n, V, sortOrder, bagSortOrder)
    restricted <- ops$modA(bagSortOrder, V, n, inBag)
    bagSortOrder <- restricted$sortOrder
    inBagCount <- restricted$inBagCount
    omega[] <- 0L
    if (topVarCount > varsPerTree) {
      for (k in seq_len(varsPerTree))
        omega[k] <- rankedVar[trunc(runif(1) * topVarCount) + 1]
    } else {
      for (k in seq_len(varsPerTree)) omega[k] <- rankedVar[k]
    }
    grown <- ops$buildtree(list(
      sortOrder = bagSortOrder, valueRank = valueRank,
      classLabel = a$classLabel, varCount = V, sampleCount = n,
      classCount = K, childNode = a$childNode, splitVar = a$splitVar,
      splitLow = splitLow, splitHigh = splitHigh, giniDecrease = giniDecrease,
      nodeState = a$nodeState, nodeSpan = nodeSpan,
      nodeFirstPos = nodeFirstPos, nodeClassTotal = nodeClassTotal,
      classTotal = classTotal, moveScratch = moveScratch, nodeCapacity = M,
      goesLeft = goesLeft, minNodeSize = minNodeSize,
      nodeSamples = nodeSamples, varsPerTree = varsPerTree,
      splitVarFlag = splitVarFlag, terminalClass = a$terminalClass,
      nodeCount = a$treeNodeCount[counter + 1L], sampleWeight = sampleWeight,
      classTotalRight = classTotalRight, classTotalLeft = classTotalLeft,
      inBagCount = inBagCount, omega = omega))
    bagSortOrder <- grown$sortOrder
    a$childNode <- grown$childNode
    a$splitVar <- grown$splitVar
    splitLow <- grown$splitLow
    splitHigh <- grown$splitHigh
    giniDecrease <- grown$giniDecrease
    a$nodeState <- grown$nodeState
    nodeSpan <- grown$nodeSpan
    nodeFirstPos <- grown$nodeFirstPos
    nodeClassTotal <- grown$nodeClassTotal
    classTotal <- grown$classTotal
    moveScratch <- grown$moveScratch
    goesLeft <- grown$goesLeft
    nodeSamples <- grown$nodeSamples
    splitVarFlag <- grown$splitVarFlag
    a$terminalClass <- grown$terminalClass
    a$treeNodeCount[counter + 1L] <- grown$nodeCount
    classTotalRight <- grown$classTotalRight
    classTotalLeft <- grown$classTotalLeft
    if (!is.null(grown$missingLeft)) a$missingLeft <- grown$missingLeft
    nodeCount <- grown$nodeCount
    if (nodeCount == 1L) next
    a$splitValue <- ops$Xtranslate(a$x, V, M, n, a$splitVar, splitLow,
                                   splitHigh, a$splitValue, a$nodeState,
                                   nodeCount)
    onTest <- lit_predict_tree(ops, a$missingLeft, a$testX, testCount, V,
                               a$childNode, a$nodeState, a$splitValue,
                               a$splitVar, a$terminalClass)
    counter <- counter + 1L
    voted <- ops$TestSetError(a$testVotes, onTest$treeClass, a$testLabel,
                              a$testForestClass, testCount, K, counter,
                              a$testError[counter], a$voteDivisor,
                              useClassWeight, a$classWeight)
    a$testVotes <- voted$voteCounts
    a$testForestClass <- voted$forestClass
    a$testError[counter] <- voted$errorRate
    onTrain <- lit_predict_tree(ops, a$missingLeft, a$x, n, V, a$childNode,
                                a$nodeState, a$splitValue, a$splitVar,
                                a$terminalClass)
    voted <- ops$inbagError(n, K, a$classLabel, a$trainVotes,
                            a$trainError[counter], a$trainForestClass,
                            a$voteDivisor, onTrain$treeClass, counter,
                            useClassWeight, a$classWeight)
    a$trainVotes <- voted$voteCounts
    a$trainForestClass <- voted$forestClass
    a$trainError[counter] <- voted$errorRate
  }
  a
}
