## The check of a tree table that predict() descends (the conventions of
## weights_validate.R).

## A tree table that predict() can descend: every tree has a root (node 1)
## and numbers its nodes once; a split node names a variable of the fit, a
## value, and two children of its own tree numbered after it (so a descent
## always ends), and the side of its missing values when the table records
## them; a terminal node names a class.  `count` trees are expected.
validateForest <- function(forest, element, vars, classes, count) {
    columns <- c("tree", "node", "state", "split_var", "split_value", "left",
                 "right", "class")
    if (!is.data.frame(forest) || !all(columns %in% names(forest)))
        malformed(element, "must be a tree table with the columns ",
                  paste(columns, collapse = ", "))
    if (!nrow(forest))
        malformed(element, "has no trees")
    if (!is.factor(forest$class) || !identical(levels(forest$class), classes))
        malformed(element, "must code its classes with the fit's classes")
    trees <- unique(forest$tree)
    if (length(trees) != count)
        malformed(element, "has ", length(trees), " trees where the fit has ",
                  count)
    key <- paste(forest$tree, forest$node)
    if (anyDuplicated(key) || anyNA(forest$node))
        malformed(element, "numbers a node of a tree twice")
    if (!all(paste(trees, 1L) %in% key))
        malformed(element, "has a tree without a root (node 1)")
    split <- forest$state == "split"
    if (anyNA(split) || !all(forest$state %in% c("split", "terminal")))
        malformed(element, "has a node state other than split or terminal")
    s <- forest[split, , drop = FALSE]
    children <- c(s$left, s$right)
    if (anyNA(match(paste(s$tree, children), key)) ||
        any(children <= s$node))
        malformed(element, "has a split whose children are not nodes of its ",
                  "tree numbered after it")
    if (anyNA(s$split_value) || !all(s$split_var %in% vars))
        malformed(element, "has a split without a value or a variable of ",
                  "the fit")
    if (!is.null(s$missing) && !all(s$missing %in% c("left", "right")))
        malformed(element, "has a split whose missing side is not \"left\" ",
                  "or \"right\"")
    if (anyNA(forest$class[!split]))
        malformed(element, "has a terminal node without a class")
    invisible(forest)
}
