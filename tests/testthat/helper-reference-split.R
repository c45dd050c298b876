# Literal R reference of findbestsplit: incremental weighted-Gini search over
# the node's positions of every omega variable, with the draw-on-equal tie
# rule. Arithmetic is written in the order the library evaluates it.
#
# Returns every vector the routine can write: bestVar, splitDecrease,
# bestSplit, noSplit and the two class-sum work vectors.
#
# With `missing` (TRUE where sample s misses variable v, laid out as
# valueRank), the search of the R functions' trees on missing cells: a
# variable that some of the node's samples miss (they stand last in its
# column) is searched by lit_scan_missing(), and the result also holds
# missingSide, the side of the chosen cut's missing samples (1 left, 0
# right, -1 when none of the node's samples missed its variable).

lit_findbestsplit <- function(sortOrder, valueRank, classLabel, varCount,
                              classCount, firstPos, lastPos, classTotal,
                              bestVar, bestSplit, varsPerTree, sampleWeight,
                              classTotalRight, classTotalLeft, omega,
                              missing = NULL) {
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
  missingSide <- -1L
  for (e in seq_len(max(varsPerTree, 0L))) {
    v <- omega[e]
    absent <- lit_missing_count(sortOrder, missing, V, v, firstPos, lastPos)
    if (absent > 0L) {
      held <- list(best = best, bestVar = bestVar, bestSplit = bestSplit,
                   missingSide = missingSide)
      scan <- lit_scan_missing(sortOrder, valueRank, classLabel, V, K, firstPos,
                               lastPos - absent, lastPos, classTotal, sampleWeight,
                               v, held)
      best <- scan$best
      bestVar <- scan$bestVar
      bestSplit <- scan$bestSplit
      missingSide <- scan$missingSide
      classTotalLeft <- scan$classTotalLeft
      classTotalRight <- scan$classTotalRight
      next
    }
    heldVar <- bestVar
    heldSplit <- bestSplit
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
    # a cut taken on a variable that no sample of the node misses has no
    # side yet
    if (bestVar != heldVar || bestSplit != heldSplit) missingSide <- -1L
  }
  if (best < -1e10) noSplit <- -1L
  out <- list(bestVar = as.integer(bestVar), splitDecrease = best - PS / W,
              bestSplit = as.integer(bestSplit), noSplit = noSplit,
              classTotalRight = classTotalRight, classTotalLeft = classTotalLeft)
  if (!is.null(missing)) out$missingSide <- missingSide
  out
}

# How many of the node's last positions in v's column hold samples that
# miss v; no sample before them may miss it.
lit_missing_count <- function(sortOrder, missing, V, v, firstPos, lastPos) {
  if (is.null(missing) || lastPos < firstPos) return(0L)
  samples <- sortOrder[(seq(firstPos, lastPos) - 1L) * V + v + 1L]
  absent <- missing[(samples - 1L) * V + v + 1L]
  count <- sum(absent)
  stopifnot(!any(absent[seq_len(length(absent) - count)]))
  as.integer(count)
}

# One variable's walk over its present positions firstPos..presentEnd; the
# samples at presentEnd + 1..lastPos miss it. Every cut is scored with the
# missing samples' class totals added to its left side and to its right
# side, and offered with the larger criterion (equal: left).
lit_scan_missing <- function(sortOrder, valueRank, classLabel, V, K, firstPos,
                             presentEnd, lastPos, classTotal, sampleWeight, v,
                             held) {
  best <- held$best
  bestVar <- held$bestVar
  bestSplit <- held$bestSplit
  missingSide <- held$missingSide
  Mc <- double(K)
  for (p in seq(presentEnd + 1L, lastPos)) {
    s <- sortOrder[(p - 1L) * V + v + 1L]
    Mc[classLabel[s]] <- Mc[classLabel[s]] + sampleWeight[s]
  }
  classTotalLeft <- double(K)
  classTotalRight <- double(K)
  SL <- 0
  SR <- 0
  WL <- 0
  WR <- 0
  SLM <- 0
  SRM <- 0
  WM <- 0
  for (c in seq_len(K)) {
    m <- Mc[c]
    r <- classTotal[c] - m
    classTotalLeft[c] <- 0
    classTotalRight[c] <- r
    SR <- SR + r * r
    WR <- WR + r
    SLM <- SLM + m * m
    SRM <- SRM + (r + m) * (r + m)
    WM <- WM + m
  }
  k <- firstPos
  while (k < presentEnd) {
    s <- sortOrder[(k - 1L) * V + v + 1L]
    w <- sampleWeight[s]
    c <- classLabel[s]
    L <- classTotalLeft[c]
    R <- classTotalRight[c]
    LM <- L + Mc[c]
    RM <- R + Mc[c]
    SL <- SL + w * (L + L + w)
    SR <- SR + w * (w - 2 * R)
    SLM <- SLM + w * (LM + LM + w)
    SRM <- SRM + w * (w - 2 * RM)
    WL <- WL + w
    WR <- WR - w
    classTotalLeft[c] <- L + w
    classTotalRight[c] <- R - w
    nxt <- sortOrder[k * V + v + 1L]
    if (valueRank[(s - 1L) * V + v + 1L] < valueRank[(nxt - 1L) * V + v + 1L] &&
        min(WR, WL) > 1e-05) {
      toLeft <- SLM / (WL + WM) + SR / WR
      toRight <- SL / WL + SRM / (WR + WM)
      side <- if (toRight > toLeft) 0L else 1L
      criterion <- if (side == 1L) toLeft else toRight
      if (criterion > best) {
        bestSplit <- k
        bestVar <- v + 1L
        missingSide <- side
        best <- criterion
      }
      if (criterion == best) {
        if (runif(1) > 0.5) {
          bestSplit <- k
          bestVar <- v + 1L
          missingSide <- side
          best <- criterion
        }
      }
    }
    k <- k + 1L
  }
  list(best = best, bestVar = bestVar, bestSplit = bestSplit,
       missingSide = missingSide, classTotalLeft = classTotalLeft,
       classTotalRight = classTotalRight)
}
