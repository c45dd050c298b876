## What the stages of learn_weights() and learn_curves() allocate, in
## bytes, from the data's size and the settings: the native work space
## (src/core and src/faces take all of it from R's transient memory, freed
## when the native call returns) and the R vectors of the results.  The
## sums are bounds: each stage's work space counts as if it lived through
## the whole call.  bench/native/memory-guard.R sets them beside the
## process's measured peaks: a peak above 200 MB is 0.8 to 1.05 times
## its estimate, smaller ones 0.3 to 1.45 (fixed costs of R and of the
## future framework, far below the 256 MB that checkMemory() lets pass).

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
## over every usable variable: a sort order of each (beside its column as
## doubles for data read where they are), the run's per-variable arrays,
## and per tree its records.
sequentialScreenBytes <- function(d, usable, s)
    (ORDER_BYTES * as.double(d$n) + WEIGHTING_VARIABLE_BYTES +
         if (is.null(d$source)) 0 else 8 * as.double(d$n)) * usable +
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
## none, and the data's checks: about 200 bytes measured at 1,000,000
## variables (bench/native/memory-guard.R).
RESULT_VARIABLE_BYTES <- 200

## Bytes per column of the data as the workers of a future plan receive
## them: a matrix's own cells, a sparse matrix's entries, nothing for data
## in a file (a worker reads it by itself), doubles for data only R reads.
## Data without a source (a double matrix, or only its shape) are doubles.
shippedColumnBytes <- function(d) {
    src <- d$source
    if (is.null(src)) return(8 * as.double(d$n))
    storage <- src$storage
    if (isTRUE(src$local)) 0
    else if (is.null(storage)) 8 * as.double(src$n)
    else if (identical(storage$kind, "sparse"))
        (4 * as.double(length(storage$i)) + 8 * length(storage$x)) / max(1, storage$ncol)
    else as.double(utils::object.size(storage$values)) / max(1, ncol(storage$values))
}

## The screen's chunks of columns as futures (engine_screen_parts.R), on a
## plan of several workers (`tasks`, see taskPlan()).  Every chunk is a
## copy made in this process, and on workers in processes of their own it
## arrives as a stream and then as the objects; R collects none of them
## before its next collection of garbage, which a chunk's copy does not
## force: measured, the caller and two workers held 3.2 times the data at
## 1,000,000 variables (bench/native/memory-guard.R), so every chunk counts.
screenChunkBytes <- function(d, usable, tasks) {
    least <- as.double(getOption("quill.future_columns", 5000))
    chunks <- if (tasks$workers > 1L) min(4 * tasks$workers, usable %/% least) else 0
    if (chunks < 2) return(0)
    shippedColumnBytes(d) * usable * (1 + if (tasks$copies) 2 else 0)
}

## A plan that runs everything in this process, one task at a time.
IN_PROCESS <- list(workers = 1L, here = TRUE, copies = FALSE)

## What a learn_weights() run on d with the settings s of
## weightsSettings() allocates, by part: the records, the screen (and its
## chunks for the workers of the future plan `tasks`), the zoom's sort
## orders (and its columns as doubles, for data read where they are), the
## workers' room, the result.
weightsNeed <- function(d, s, tasks = taskPlan()) {
    usable <- length(s$usable)
    screens <- s$screen_trees > 0L
    streams <- s$rng != "sequential"
    columns <- if (screens) s$zoom_size else usable
    lists <- min(s$vars_per_tree, columns)
    worker <- max(treeWorkerBytes(d$n, d$K, lists, s$node_capacity, columns),
                  if (screens) screenWorkerBytes(d$n, d$K, is.null(d$source)) else 0)
    needOf(c(weightRecordBytes(s, d$n),
             screen = if (!screens) 0
                      else if (!streams) sequentialScreenBytes(d, usable, s)
                      else SCREEN_VARIABLE_BYTES * as.double(usable),
             screen_chunks = if (screens && streams) screenChunkBytes(d, usable, tasks)
                             else 0,
             zoom = (ORDER_BYTES * as.double(d$n) + WEIGHTING_VARIABLE_BYTES +
                         if (is.null(d$source)) 0 else 8 * as.double(d$n)) * columns,
             threads = s$threads * worker,
             result = RESULT_VARIABLE_BYTES * as.double(d$p)),
           function(part) weightsReason(part, d, s, columns, tasks))
}

weightsReason <- function(part, d, s, columns, tasks) {
    trees <- countText(s$trees)
    switch(part,
        screen_chunks = list(
            arg = "x", plural = TRUE,
            what = sprintf("the screen's chunks of columns for the %d workers of the future plan",
                           tasks$workers),
            lower = "use fewer workers, or plan(sequential), whose screen reads the data where they are"),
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
                 what = sprintf("the %s of the screen's %s variables on %s samples",
                                zoomParts(d), countText(length(s$usable)), countText(d$n)),
                 lower = paste("use rng = \"streams\", whose screen keeps no sort orders,",
                               "or pass fewer columns"))
        else list(arg = "x", what = sprintf("the screen of %s variables",
                                            countText(length(s$usable))),
                  lower = "pass fewer columns"),
        zoom = if (s$screen_trees > 0L)
            list(arg = "zoom_size",
                 what = sprintf("the %s of the zoom's %s variables on %s samples",
                                zoomParts(d), countText(columns), countText(d$n)),
                 plural = TRUE, lower = "lower zoom_size")
        else
            list(arg = "x", plural = TRUE,
                 what = sprintf("the %s of %s variables on %s samples", zoomParts(d),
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

zoomParts <- function(d)
    if (is.null(d$source)) "sort orders" else "columns as doubles and sort orders"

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
    ## data read where they are give the trees their best columns as doubles
    read <- max(s$top_count, s$vars_per_tree) * 8 *
        ((if (is.null(d$source)) 0 else d$n) + if (is.null(test$source)) 0 else test$n)
    needOf(c(curveRecordBytes(s),
             votes = (2 * 8 * d$K + 8) * samples + 4 * batch * samples,
             zoom = ORDER_BYTES * as.double(d$n) * s$top_count + read,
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

## The copy that turns a data frame x into a double matrix, before it is
## made: its columns joined (integer or logical ones first as they are,
## then as doubles).  A matrix is read where it is and needs nothing.
conversionNeed <- function(x, arg) {
    frame <- is.data.frame(x)
    cells <- if (frame) as.double(length(x)) * .row_names_info(x, 2L) else 0
    perCell <- if (!frame) 0
               else if (8 * cells < 2^28 || all(vapply(x, is.double, NA))) 8 else 12
    needOf(c(conversion = perCell * cells), function(part) list(
        arg = arg, lower = paste("pass", arg, "as a double matrix, which is read in place"),
        what = sprintf("the copy of %s as a double matrix (%s cells)", arg,
                       countText(cells))))
}
