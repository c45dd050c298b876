## What the stages of learn_weights() and learn_curves() allocate, in
## bytes, from the data's size and the settings: the native work space
## (src/core and src/faces take all of it from R's transient memory, freed
## when the native call returns) and the R vectors of the results.  The
## sums are bounds: each stage's work space counts as if it lived through
## the whole call.  bench/native/memory-guard.R sets them beside the
## process's measured peaks; they stay within a factor of 0.8 to 2 of
## them at the sizes that matter.

## A tree's node, as the runs return it: five integers (state, split
## variable, two children, class), the side of its missing samples and
## the split value.
NODE_BYTES <- 6 * 4 + 8

## A sort order's entry: a sample number (with the step bit) per sample
## of every sorted column, for every variable a weighting run may draw.
ORDER_BYTES <- 4

## Bytes of the per-node arrays of `trees` trees of `capacity` nodes.
treeRecordBytes <- function(capacity, trees)
    NODE_BYTES * as.double(capacity) * trees

## A weighting run keeps per tree its node count, out-of-bag error, failure
## record and count of listed variables, and per listed variable its entry
## in the drawn list and in the per-tree statistics (variable and gain);
## per iteration its mean error and check count (twice: the native result
## and its copy in the fit); the bag counts twice (the native vector and
## the fit's matrix).
weightRecordBytes <- function(s, samples) {
    kept <- if (s$keep_all_trees) s$trees else 1
    c(trees = (4 + 8 + 16 + 4 + (4 + 4 + 8) * s$vars_per_tree) *
          as.double(s$trees),
      iterations = 2 * (8 + 4) * as.double(s$iterations),
      keep_bag_counts = if (s$keep_bag_counts)
          2 * 4 * as.double(samples) * s$trees else 0,
      stats::setNames(treeRecordBytes(s$node_capacity, kept),
                      if (s$keep_all_trees) "keep_all_trees"
                      else "node_capacity"))
}

## A forest of learn_curves() keeps per tree its two errors and node count.
curveRecordBytes <- function(s) {
    kept <- if (s$keep_forest) s$trees else 1
    c(trees = (8 + 8 + 4) * as.double(s$trees),
      stats::setNames(treeRecordBytes(s$node_capacity, kept),
                      if (s$keep_forest) "keep_forest" else "node_capacity"))
}

## One worker's room for the trees of a weighting run or a forest: per
## sample its bootstrap counts and flags, the presort's scratch and the
## packed columns of its list (`columns` of them); per node the growth's
## tables and the tree's own record; per variable its flags and gains.
treeWorkerBytes <- function(n, K, columns, capacity, variables)
    (92 + 8 * as.double(columns)) * n + (80 + 8 * K) * as.double(capacity) +
        16 * as.double(variables)

## One worker's room in the screen: the sorted column, its sort keys and
## the running class counts and nodes of the trees grown on it (samples
## numbered in 16 bits up to 65,535 of them, else 32), and for columns
## that are not doubles the block they are converted in (4 MB).
screenWorkerBytes <- function(n, K, inPlace = TRUE)
    (if (n <= 65535) 136 else 144) * as.double(n) + 24 * K * as.double(n) +
        if (inPlace) 0 else 2^22

## The screen on R's generator is a weighting run of one-variable trees
## over every usable variable: a sort order of each, the run's per-variable
## arrays, and per tree its records.
sequentialScreenBytes <- function(n, usable, s)
    (ORDER_BYTES * as.double(n) + WEIGHTING_VARIABLE_BYTES) * usable +
        (4 + 8 + 16 + 4 + 16) * as.double(s$screen_trees)

## Per screened variable: its column number, the four native sums, their
## ranking and the screen's order of the variables in R.
SCREEN_VARIABLE_BYTES <- 56

## Per variable of a weighting run: its weight, gradient, sums and
## ranking state, the sort's bookkeeping and the sampler.
WEIGHTING_VARIABLE_BYTES <- 100

## Per variable of the data: the result's tables (weights, scores,
## ranking, the statistics and screen data frames with their row names)
## and their copies while they are built, the columns' names when x has
## none, and the data's checks: about 300 bytes measured at 1,000,000
## variables (bench/native/memory-guard.R).
RESULT_VARIABLE_BYTES <- 300

## What a learn_weights() run on d with the settings s of
## weightsSettings() allocates, by part: the records, the screen, the
## zoom's sort orders, the workers' room, the result.
weightsNeed <- function(d, s) {
    usable <- length(s$usable)
    screens <- s$screen_trees > 0L
    columns <- if (screens) s$zoom_size else usable
    lists <- min(s$vars_per_tree, columns)
    worker <- max(treeWorkerBytes(d$n, d$K, lists, s$node_capacity, columns),
                  if (screens) screenWorkerBytes(d$n, d$K, is.null(d$x) || is.double(d$x))
                  else 0)
    needOf(c(weightRecordBytes(s, d$n),
             screen = if (!screens) 0
                      else if (s$rng == "sequential") sequentialScreenBytes(d$n, usable, s)
                      else SCREEN_VARIABLE_BYTES * as.double(usable),
             zoom = (ORDER_BYTES * as.double(d$n) + WEIGHTING_VARIABLE_BYTES) *
                 columns,
             threads = s$threads * worker,
             result = RESULT_VARIABLE_BYTES * as.double(d$p)),
           function(part) weightsReason(part, d, s, columns))
}

weightsReason <- function(part, d, s, columns) {
    trees <- countText(s$trees)
    switch(part,
        trees = list(arg = "trees", what = paste("the records of", trees, "trees"),
                     plural = TRUE, lower = "lower trees"),
        iterations = list(arg = "iterations", plural = TRUE,
                          what = paste("the records of", countText(s$iterations),
                                       "iterations"),
                          lower = "lower iterations"),
        keep_bag_counts = list(arg = "keep_bag_counts", plural = TRUE,
                               what = sprintf("the bag counts of %s trees on %s samples",
                                              trees, countText(d$n)),
                               lower = "use keep_bag_counts = FALSE or fewer trees"),
        keep_all_trees = list(arg = "keep_all_trees", plural = TRUE,
                              what = sprintf("the records of %s trees of %s nodes",
                                             trees, countText(s$node_capacity)),
                              lower = "use keep_all_trees = FALSE or a smaller node_capacity"),
        node_capacity = list(arg = "node_capacity",
                             what = sprintf("a tree record of %s nodes",
                                            countText(s$node_capacity)),
                             lower = "lower node_capacity"),
        screen = if (s$rng == "sequential")
            list(arg = "rng", plural = TRUE,
                 what = sprintf("the sort orders of the screen's %s variables on %s samples",
                                countText(length(s$usable)), countText(d$n)),
                 lower = paste("use rng = \"streams\", whose screen keeps no sort orders,",
                               "or pass fewer columns"))
        else list(arg = "x", what = sprintf("the screen of %s variables",
                                            countText(length(s$usable))),
                  lower = "pass fewer columns"),
        zoom = if (s$screen_trees > 0L)
            list(arg = "zoom_size",
                 what = sprintf("the sort orders of the zoom's %s variables on %s samples",
                                countText(columns), countText(d$n)), plural = TRUE,
                 lower = "lower zoom_size")
        else
            list(arg = "x", plural = TRUE,
                 what = sprintf("the sort orders of %s variables on %s samples",
                                countText(columns), countText(d$n)),
                 lower = paste("pass fewer columns, or let a screen keep zoom_size of them",
                               "(score \"gini\" or \"error\", screen_listings above 0)")),
        threads = list(arg = "threads",
                       what = sprintf("the work space of %d threads on %s samples",
                                      s$threads, countText(d$n)),
                       lower = "use fewer threads"),
        result = list(arg = "x",
                      what = sprintf("the result's tables of %s variables", countText(d$p)),
                      plural = TRUE, lower = "pass fewer columns"))
}

## What a learn_curves() run on the training set d and its test set
## allocates, by part: the records; the votes of both sets (native, then
## in the fit) and the per-batch classes of their samples; the sort orders
## of the best top_count variables; the workers' room (the list's packed
## columns twice, kept for trees of a fixed list); the result's tables.
curvesNeed <- function(d, test, s) {
    batch <- if (s$rng == "sequential") 1 else max(64, 8 * s$threads)
    samples <- as.double(d$n) + test$n
    lists <- min(s$vars_per_tree, s$top_count)
    worker <- treeWorkerBytes(d$n, d$K, 2 * lists, s$node_capacity, d$p) +
        4 * as.double(test$n)
    needOf(c(curveRecordBytes(s),
             votes = (2 * 8 * d$K + 8) * samples + 4 * batch * samples,
             zoom = ORDER_BYTES * as.double(d$n) * s$top_count,
             threads = s$threads * worker,
             result = 40 * as.double(d$p)),
           function(part) curvesReason(part, d, test, s))
}

curvesReason <- function(part, d, test, s) {
    switch(part,
        trees = list(arg = "trees", plural = TRUE, lower = "lower trees",
                     what = paste("the records of", countText(s$trees), "trees")),
        keep_forest = list(arg = "keep_forest", plural = TRUE,
                           what = sprintf("the records of %s trees of %s nodes",
                                          countText(s$trees), countText(s$node_capacity)),
                           lower = "use keep_forest = FALSE or a smaller node_capacity"),
        node_capacity = list(arg = "node_capacity", lower = "lower node_capacity",
                             what = sprintf("a tree record of %s nodes",
                                            countText(s$node_capacity))),
        votes = list(arg = "xtest", plural = TRUE,
                     what = sprintf("the votes of %s test and %s training samples",
                                    countText(test$n), countText(d$n)),
                     lower = "pass fewer test samples"),
        zoom = list(arg = "top_count", plural = TRUE,
                    what = sprintf("the sort orders of %s variables on %s samples",
                                   countText(s$top_count), countText(d$n)),
                    lower = "lower top_count"),
        threads = list(arg = "threads",
                       what = sprintf("the work space of %d threads on %s samples",
                                      s$threads, countText(d$n)),
                       lower = "use fewer threads"),
        result = list(arg = "x", plural = TRUE, lower = "pass fewer columns",
                      what = sprintf("the result's tables of %s variables",
                                     countText(d$p))))
}

## The copy that turns x into a double matrix, before it is made: a data
## frame's columns joined (integer or logical ones first as they are, then
## as doubles), an integer or logical matrix as doubles.  A double matrix
## is read in place and needs nothing.
conversionNeed <- function(x, arg) {
    frame <- is.data.frame(x)
    cells <- if (frame) as.double(length(x)) * .row_names_info(x, 2L)
             else as.double(length(x))
    perCell <- if (frame) {
        if (8 * cells < 2^28 || all(vapply(x, is.double, NA))) 8 else 12
    } else if (is.double(x)) 0 else 8
    needOf(c(conversion = perCell * cells), function(part) list(
        arg = arg, lower = paste("pass", arg, "as a double matrix, which is read in place"),
        what = sprintf("the copy of %s as a double matrix (%s cells)", arg,
                       countText(cells))))
}
