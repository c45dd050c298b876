## The trees a native run returns, as one long data frame: a row per node.

## The trees `treeIds` of a run whose per-node arrays hold nodeCapacity
## slots per kept tree, in the order the ids are given.
treeTable <- function(res, treeIds, nodeCapacity, vars, classes) {
    counts <- res$node_counts[treeIds]
    node <- sequence(counts)
    slot <- rep.int((seq_along(treeIds) - 1L) * nodeCapacity, counts) + node
    treeFrame(rep.int(treeIds, counts), node, slot, res$node_state,
              res$split_var, res$child_node, res$terminal_class,
              res$split_value, res$missing_left, vars, classes)
}

## Turns stored tree records into one long data frame.  `slot` is the
## 1-based position of each node in the native per-node arrays.  A split
## records the side its samples without a value of the split variable
## take (`missing`): the side that gained more when some of its training
## samples missed the variable, else its larger side.
treeFrame <- function(tree, node, slot, state, splitVar, childNode,
                      terminalClass, splitValue, missingLeft, varNames,
                      classLevels) {
    st <- state[slot]
    internal <- st == 1L
    sv <- splitVar[slot]
    cls <- terminalClass[slot]
    cls[internal | cls < 1L | cls > length(classLevels)] <- NA_integer_
    data.frame(
        tree = as.integer(tree),
        node = as.integer(node),
        state = ifelse(internal, "split", "terminal"),
        split_var = ifelse(internal & sv >= 1L & sv <= length(varNames),
                           varNames[pmin(pmax(sv, 1L), length(varNames))],
                           NA_character_),
        split_value = ifelse(internal, splitValue[slot], NA_real_),
        left = ifelse(internal, childNode[2L * slot - 1L], NA_integer_),
        right = ifelse(internal, childNode[2L * slot], NA_integer_),
        missing = ifelse(internal, ifelse(missingLeft[slot] == 1L, "left",
                                          "right"), NA_character_),
        class = factor(cls, levels = seq_along(classLevels),
                       labels = classLevels),
        stringsAsFactors = FALSE
    )
}
