# Literal R references of Xtranslate (midpoint thresholds of the split nodes)
# and predictClassTree (descent: value <= threshold goes left, anything else,
# NaN included, goes right). With missingLeft (per node, as the R functions'
# trees record it), a missing value goes left where it is 1.

lit_Xtranslate <- function(x, varCount, splitVar, splitLow, splitHigh,
                           splitValue, nodeState, nodeCount) {
  for (node in seq_len(nodeCount)) {
    if (nodeState[node] != 1L) next
    v <- splitVar[node]
    splitValue[node] <- (x[(splitLow[node] - 1L) * varCount + v] +
                           x[(splitHigh[node] - 1L) * varCount + v]) * 0.5
  }
  splitValue
}

lit_predictClassTree <- function(xPredict, predictCount, rowLength, childNode,
                                 nodeState, splitValue, splitVar,
                                 terminalClass, missingLeft = NULL) {
  treeClass <- integer(predictCount)
  terminalNode <- integer(predictCount)
  for (i in seq_len(predictCount)) {
    node <- 1L
    while (nodeState[node] != -1L) {
      value <- xPredict[(i - 1L) * rowLength + splitVar[node]]
      goLeft <- if (is.na(value)) !is.null(missingLeft) && missingLeft[node] == 1L
                else value <= splitValue[node]
      node <- if (goLeft) childNode[2L * node - 1L] else childNode[2L * node]
    }
    treeClass[i] <- terminalClass[node]
    terminalNode[i] <- node
  }
  list(treeClass = treeClass, terminalNode = terminalNode)
}
