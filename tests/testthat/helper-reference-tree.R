# Literal R references of movedata (stable partition of a node's positions in
# every column) and buildtree (breadth-first growth in creation order, then the
# terminal classes with the draw-on-equal tie rule).
#
# moveScratch and nodeSamples hold position p at entry p; goesLeft holds
# sample s at entry s. The tree record is returned whole, with every work
# vector, so that a comparison covers everything the routine writes.
#
# With `missing` (as in lit_findbestsplit), the growth of the R functions'
# trees on missing cells: the last missingCount positions of the split
# column hold the samples that miss its variable, and they go left when
# missingLeft. lit_buildtree then also returns missingLeft per node (1 when
# a split's missing samples go left; the heavier child's side, equal: left,
# when none of the node's samples missed its variable).

lit_movedata <- function(sortOrder, moveScratch, varCount, sampleCount,
                         firstPos, lastPos, goesLeft, nodeSamples, bestVar,
                         bestSplit, missingCount = 0L, missingLeft = FALSE) {
  V <- varCount
  goesLeft[seq_len(sampleCount)] <- 0L
  moveScratch[seq_len(sampleCount)] <- 0L
  bv <- bestVar - 1L
  presentEnd <- lastPos - missingCount
  for (p in seq(firstPos, length.out = bestSplit - firstPos + 1L))
    goesLeft[sortOrder[(p - 1L) * V + bv + 1L]] <- 1L
  for (p in seq(bestSplit + 1L, length.out = presentEnd - bestSplit))
    goesLeft[sortOrder[(p - 1L) * V + bv + 1L]] <- 0L
  for (p in seq(presentEnd + 1L, length.out = missingCount))
    goesLeft[sortOrder[(p - 1L) * V + bv + 1L]] <- as.integer(missingLeft)
  leftEnd <- bestSplit + if (missingLeft) missingCount else 0L
  positions <- seq(firstPos, length.out = lastPos - firstPos + 1L)
  for (v in seq_len(V) - 1L) {
    idx <- (positions - 1L) * V + v + 1L
    col <- sortOrder[idx]
    left <- goesLeft[col] == 1L
    moveScratch[positions] <- c(col[left], col[!left])
    sortOrder[idx] <- moveScratch[positions]
  }
  nodeSamples[positions] <- sortOrder[(positions - 1L) * V + bv + 1L]
  list(sortOrder = sortOrder, moveScratch = moveScratch, goesLeft = goesLeft,
       nodeSamples = nodeSamples, leftEnd = as.integer(leftEnd))
}

# The argument list is buildtree's own (30 entries, same names), so a call can
# be built from the same list that goes to the library.
lit_buildtree <- function(sortOrder, valueRank, classLabel, varCount,
                          sampleCount, classCount, childNode, splitVar,
                          splitLow, splitHigh, giniDecrease, nodeState,
                          nodeSpan, nodeFirstPos, nodeClassTotal, classTotal,
                          moveScratch, nodeCapacity, goesLeft, minNodeSize,
                          nodeSamples, varsPerTree, splitVarFlag,
                          terminalClass, nodeCount, sampleWeight,
                          classTotalRight, classTotalLeft, inBagCount, omega,
                          findbestsplit = lit_findbestsplit, missing = NULL) {
  V <- varCount
  K <- classCount
  M <- nodeCapacity
  missingLeft <- integer(M)
  nodeState[seq_len(M)] <- 0L
  nodeFirstPos[seq_len(M)] <- 0L
  nodeSpan[seq_len(M)] <- 0L
  nodeClassTotal[seq_len(M * K)] <- 0
  row <- function(node) (node - 1L) * K + seq_len(K)
  nodeClassTotal[row(1L)] <- classTotal[seq_len(K)]
  nodeFirstPos[1L] <- 1L
  nodeSpan[1L] <- inBagCount
  nodeState[1L] <- 2L
  created <- 1L
  bestVar <- 0L
  bestSplit <- 0L
  k <- 1L
  # fewer than two free slots: no node can be split at all
  grow <- M - created >= 2L
  while (grow && k <= M && k <= created) {
    if (nodeState[k] == 2L) {
      firstPos <- nodeFirstPos[k]
      lastPos <- firstPos + nodeSpan[k] - 1L
      classTotal[seq_len(K)] <- nodeClassTotal[row(k)]
      found <- if (is.null(missing))
        findbestsplit(sortOrder, valueRank, classLabel, V, K, firstPos,
                      lastPos, classTotal, bestVar, bestSplit,
                      varsPerTree, sampleWeight, classTotalRight,
                      classTotalLeft, omega)
      else
        findbestsplit(sortOrder, valueRank, classLabel, V, K, firstPos,
                      lastPos, classTotal, bestVar, bestSplit,
                      varsPerTree, sampleWeight, classTotalRight,
                      classTotalLeft, omega, missing)
      bestVar <- found$bestVar
      bestSplit <- found$bestSplit
      classTotalRight <- found$classTotalRight
      classTotalLeft <- found$classTotalLeft
      if (found$noSplit == -1L) {
        nodeState[k] <- -1L
      } else {
        splitVar[k] <- bestVar
        splitVarFlag[bestVar] <- 1L
        decrease <- found$splitDecrease
        if (decrease < 0) decrease <- 0
        giniDecrease[bestVar] <- giniDecrease[bestVar] + decrease
        splitLow[k] <- sortOrder[(bestSplit - 1L) * V + bestVar]
        splitHigh[k] <- sortOrder[bestSplit * V + bestVar]
        absent <- lit_missing_count(sortOrder, missing, V, bestVar - 1L,
                                    firstPos, lastPos)
        moved <- lit_movedata(sortOrder, moveScratch, V, sampleCount,
                              firstPos, lastPos, goesLeft, nodeSamples,
                              bestVar, bestSplit, absent,
                              identical(found$missingSide, 1L))
        sortOrder <- moved$sortOrder
        moveScratch <- moved$moveScratch
        goesLeft <- moved$goesLeft
        nodeSamples <- moved$nodeSamples
        leftEnd <- moved$leftEnd
        n <- created
        left <- n + 1L
        right <- n + 2L
        nodeFirstPos[left] <- firstPos
        nodeSpan[left] <- leftEnd - firstPos + 1L
        nodeFirstPos[right] <- leftEnd + 1L
        nodeSpan[right] <- lastPos - leftEnd
        for (p in seq(firstPos, length.out = leftEnd - firstPos + 1L)) {
          s <- nodeSamples[p]
          i <- (left - 1L) * K + classLabel[s]
          nodeClassTotal[i] <- nodeClassTotal[i] + sampleWeight[s]
        }
        for (p in seq(leftEnd + 1L, length.out = lastPos - leftEnd)) {
          s <- nodeSamples[p]
          i <- (right - 1L) * K + classLabel[s]
          nodeClassTotal[i] <- nodeClassTotal[i] + sampleWeight[s]
        }
        for (child in c(left, right)) {
          nodeState[child] <- 2L
          if (nodeSpan[child] <= minNodeSize) nodeState[child] <- -1L
          pops <- nodeClassTotal[row(child)]
          total <- 0
          for (c in seq_len(K)) total <- total + pops[c]
          for (c in seq_len(K)) if (pops[c] == total) nodeState[child] <- -1L
        }
        if (!is.null(missing))
          missingLeft[k] <- lit_missing_side(found$missingSide, nodeClassTotal,
                                             left, right, K)
        childNode[2L * (k - 1L) + 1L] <- left
        childNode[2L * (k - 1L) + 2L] <- right
        nodeState[k] <- 1L
        created <- n + 2L
        if (M - created < 2L) break
      }
    }
    k <- k + 1L
  }
  nodeState[seq_len(M)][nodeState[seq_len(M)] == 2L] <- -1L
  nodeCount <- as.integer(M - sum(nodeState[seq_len(M)] == 0L))
  for (node in seq_len(nodeCount)) {
    if (nodeState[node] != -1L) next
    best <- 0
    for (j in seq_len(K)) {
      p <- nodeClassTotal[(node - 1L) * K + j]
      if (p > best) {
        terminalClass[node] <- j
        best <- p
      }
      if (p == best) {
        if (runif(1) > 0.5) {
          terminalClass[node] <- j
          best <- p
        }
      }
    }
  }
  out <- list(sortOrder = sortOrder, valueRank = valueRank, classLabel = classLabel,
              varCount = varCount, sampleCount = sampleCount, classCount = classCount,
              childNode = childNode, splitVar = splitVar, splitLow = splitLow,
              splitHigh = splitHigh, giniDecrease = giniDecrease,
              nodeState = nodeState, nodeSpan = nodeSpan,
              nodeFirstPos = nodeFirstPos, nodeClassTotal = nodeClassTotal,
              classTotal = classTotal, moveScratch = moveScratch,
              nodeCapacity = nodeCapacity, goesLeft = goesLeft,
              minNodeSize = minNodeSize, nodeSamples = nodeSamples,
              varsPerTree = varsPerTree, splitVarFlag = splitVarFlag,
              terminalClass = terminalClass, nodeCount = nodeCount,
              sampleWeight = sampleWeight, classTotalRight = classTotalRight,
              classTotalLeft = classTotalLeft, inBagCount = inBagCount,
              omega = omega)
  if (!is.null(missing)) out$missingLeft <- missingLeft
  out
}

# 1 when a split's missing samples go left: the cut's side, or the heavier
# child's (equal: left) when none of the node's samples missed its variable.
lit_missing_side <- function(side, nodeClassTotal, left, right, K) {
  if (side != -1L) return(side)
  leftWeight <- 0
  rightWeight <- 0
  for (c in seq_len(K)) {
    leftWeight <- leftWeight + nodeClassTotal[(left - 1L) * K + c]
    rightWeight <- rightWeight + nodeClassTotal[(right - 1L) * K + c]
  }
  if (rightWeight > leftWeight) 0L else 1L
}
