# Literal R references of the error routines: out-of-bag error of one tree
# (plain and class-weighted) and the forest vote with its error, as
# TestSetError and inbagError keep it. The forest choice draws one uniform
# number whenever a class's score reaches the best so far.

lit_oobTree <- function(count, classLabel, treeClass, inBag, errorRate,
                        treeIndex) {
  n <- 0L
  slot <- treeIndex + 1L
  for (i in seq_len(count)) {
    if (inBag[i] != 0L) next
    n <- n + 1L
    if (treeClass[i] != classLabel[i]) errorRate[slot] <- errorRate[slot] + 1
  }
  errorRate[slot] <- errorRate[slot] / n
  errorRate
}

lit_oobTreeWeight <- function(count, classLabel, treeClass, inBag, errorRate,
                              treeIndex, classWeight) {
  W <- 0
  slot <- treeIndex + 1L
  for (i in seq_len(count)) {
    if (inBag[i] != 0L) next
    w <- classWeight[classLabel[i]]
    W <- W + w
    if (treeClass[i] != classLabel[i]) errorRate[slot] <- errorRate[slot] + w
  }
  errorRate[slot] <- errorRate[slot] / W
  errorRate
}

# voteCounts: count x classCount row-major (double for the test set, integer
# for the training set; the type is kept). Returns voteCounts, forestClass and
# errorRate.
lit_forestError <- function(voteCounts, treeClass, classLabel, forestClass,
                            count, classCount, treeNumber, errorRate,
                            voteDivisor, useClassWeight, classWeight) {
  K <- classCount
  one <- if (is.integer(voteCounts)) 1L else 1
  for (i in seq_len(count)) {
    j <- (i - 1L) * K + treeClass[i]
    voteCounts[j] <- voteCounts[j] + one
  }
  for (i in seq_len(count)) {
    best <- 0
    for (j in seq_len(K)) {
      s <- (as.double(voteCounts[(i - 1L) * K + j]) / treeNumber) / voteDivisor[j]
      if (!is.na(s) && s > best) {
        forestClass[i] <- j
        best <- s
      }
      if (!is.na(s) && s == best) {
        if (runif(1) > 0.5) forestClass[i] <- j
      }
    }
  }
  if (identical(as.integer(useClassWeight), 1L)) {
    wrong <- 0
    all <- 0
    for (i in seq_len(count)) {
      w <- classWeight[classLabel[i]]
      all <- all + w
      if (forestClass[i] != classLabel[i]) wrong <- wrong + w
    }
    errorRate <- (errorRate + wrong) / all
  } else {
    wrong <- 0L
    for (i in seq_len(count)) if (forestClass[i] != classLabel[i]) wrong <- wrong + 1L
    errorRate <- (errorRate + wrong) / count
  }
  list(voteCounts = voteCounts, forestClass = forestClass,
       errorRate = errorRate)
}
