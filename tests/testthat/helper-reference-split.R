# Literal R reference of findbestsplit: incremental weighted-Gini search over
# the node's positions of every omega variable, with the draw-on-equal tie
# rule. Arithmetic is written in the order the library evaluates it.
#
# Returns every vector the routine can write: bestVar, splitDecrease,
# bestSplit, noSplit and the two class-sum work vectors.

lit_findbestsplit <- function(sortOrder, valueRank, classLabel, varCount,
                              classCount, firstPos, lastPos, classTotal,
                              bestVar, bestSplit, varsPerTree, sampleWeight,
                              classTotalRight, classTotalLeft, omega) {
  V <- varCount
  K <- classCount
  PS <- 0
  W <- 0
  for (c in seq_len(K)) {
    PS <- PS + classTotal[c] * classTotal[c]
    W <- W + classTotal[c]
  }
  noSplit <- 0L
  best <- -1e25
  for (e in seq_len(max(varsPerTree, 0L))) {
    v <- omega[e]
    for (c in seq_len(K)) {
      classTotalLeft[c] <- 0
      classTotalRight[c] <- classTotal[c]
    }
    SL <- 0
    WL <- 0
    SR <- PS
    WR <- W
    k <- firstPos
    while (k < lastPos) {
      s <- sortOrder[(k - 1L) * V + v + 1L]
      w <- sampleWeight[s]
      c <- classLabel[s]
      L <- classTotalLeft[c]
      R <- classTotalRight[c]
      SL <- SL + w * (L + L + w)
      SR <- SR + w * (w - 2 * R)
      WL <- WL + w
      WR <- WR - w
      classTotalLeft[c] <- L + w
      classTotalRight[c] <- R - w
      nxt <- sortOrder[k * V + v + 1L]
      if (valueRank[(s - 1L) * V + v + 1L] < valueRank[(nxt - 1L) * V + v + 1L] &&
          min(WR, WL) > 1e-05) {
        criterion <- SL / WL + SR / WR
        if (criterion > best) {
          bestSplit <- k
          bestVar <- v + 1L
          best <- criterion
        }
        if (criterion == best) {
          if (runif(1) > 0.5) {
            bestSplit <- k
            bestVar <- v + 1L
            best <- criterion
          }
        }
      }
      k <- k + 1L
    }
  }
  if (best < -1e10) noSplit <- -1L
  list(bestVar = as.integer(bestVar), splitDecrease = best - PS / W,
       bestSplit = as.integer(bestSplit), noSplit = noSplit,
       classTotalRight = classTotalRight, classTotalLeft = classTotalLeft)
}
