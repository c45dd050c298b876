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

# The tree table of the R functions, row by row from one tree's native
# arrays (slots 1..nodeCount of its slice): a split names its variable,
# value, children and the side of its missing values; a terminal node its
# class.
lit_tree_table <- function(tree, nodeCount, nodeState, splitVar, splitValue, childNode,
                           terminalClass, missingLeft, vars, classes) {
  rows <- lapply(seq_len(nodeCount), function(k) {
    split <- nodeState[k] == 1L
    data.frame(tree = as.integer(tree), node = k,
               state = if (split) "split" else "terminal",
               split_var = if (split) vars[splitVar[k]] else NA_character_,
               split_value = if (split) splitValue[k] else NA_real_,
               left = if (split) childNode[2L * k - 1L] else NA_integer_,
               right = if (split) childNode[2L * k] else NA_integer_,
               missing = if (!split) NA_character_
                         else if (missingLeft[k] == 1L) "left" else "right",
               class = factor(if (split) NA_character_ else classes[terminalClass[k]],
                              levels = classes),
               stringsAsFactors = FALSE)
  })
  table <- do.call(rbind, rows)
  rownames(table) <- NULL
  table
}
