## Samples sent down stored trees.  The tree tables of both result classes
## (columns tree, node, state, split_var, split_value, left, right,
## missing, class) are read here and nowhere else: prediction and its
## tests rely on one descent.  All samples move together, one level per
## step; a sample goes left when its value is at most the split value, else
## right, and a sample that misses the value (NA, NaN) goes the node's
## `missing` way, as in the native prediction.  A table without that
## column (made by hand) sends it right.

## The class code (1..K, the levels of `class`) that one tree gives every
## row of the numeric matrix `x`, whose columns are named by variable.
treeClassCodes <- function(tree, x) {
    row <- integer(max(tree$node))
    row[tree$node] <- seq_len(nrow(tree))
    split <- tree$state == "split"
    missingLeft <- if (is.null(tree$missing)) logical(nrow(tree))
                   else tree$missing %in% "left"
    column <- match(tree$split_var, colnames(x))
    at <- rep.int(row[1L], nrow(x))
    repeat {
        moving <- which(split[at])
        if (!length(moving)) break
        here <- at[moving]
        value <- x[cbind(moving, column[here])]
        left <- value <= tree$split_value[here]
        gone <- is.na(left)
        left[gone] <- missingLeft[here[gone]]
        at[moving] <- row[ifelse(left, tree$left[here], tree$right[here])]
    }
    as.integer(tree$class)[at]
}

## Votes of every tree of a tree table: a samples x classes matrix of counts.
forestVotes <- function(forest, x, classes) {
    votes <- matrix(0, nrow(x), length(classes),
                    dimnames = list(rownames(x), classes))
    samples <- seq_len(nrow(x))
    for (tree in split(forest, forest$tree)) {
        cell <- cbind(samples, treeClassCodes(tree, x))
        votes[cell] <- votes[cell] + 1
    }
    votes
}

## The variables a tree table splits on.
splitVariables <- function(forest)
    unique(forest$split_var[forest$state == "split"])
