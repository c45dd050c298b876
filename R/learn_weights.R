learn_weights <- function(x, ...) UseMethod("learn_weights")

learn_weights.default <- function(x, y, ..., trees = 100, iterations = 50,
                                  vars_per_tree = NULL, check_period = 5,
                                  top_count = NULL, node_capacity = NULL,
                                  keep_all_trees = FALSE,
                                  keep_bag_counts = FALSE,
                                  class_weighted = FALSE, verbose = TRUE) {
    if (missing(y))
        argError("y", "is missing: give the class labels, or use a formula ",
                 "such as learn_weights(Class ~ ., data = df)")
    fit <- learnWeightsFit(x, y, trees = trees, iterations = iterations,
                           vars_per_tree = vars_per_tree,
                           check_period = check_period, top_count = top_count,
                           node_capacity = node_capacity,
                           keep_all_trees = keep_all_trees,
                           keep_bag_counts = keep_bag_counts,
                           class_weighted = class_weighted, verbose = verbose,
                           ...)
    fit$call <- genericCall(match.call())
    fit
}

## The call as the user wrote it, under the generic's name.
genericCall <- function(call) {
    call[[1L]] <- as.name("learn_weights")
    call
}

## The dots come before the settings so that a misspelt setting is reported
## rather than partially matched to another one.
learnWeightsFit <- function(x, y, ..., trees = 100, iterations = 50,
                            vars_per_tree = NULL, check_period = 5,
                            top_count = NULL, node_capacity = NULL,
                            keep_all_trees = FALSE, keep_bag_counts = FALSE,
                            class_weighted = FALSE, verbose = TRUE,
                            xArg = "x", yArg = "y") {
    refuseUnknownArguments(...)
    d <- prepareTraining(x, y, xArg, yArg)
    n <- d$n; p <- d$p; K <- d$K
    trees <- checkCount(trees, "trees", min = 1L)
    ## one more entry than iterations is passed on: keep that count an integer
    iterations <- checkCount(iterations, "iterations", min = 1L,
                             max = .Machine$integer.max - 1L)
    vars_per_tree <- if (is.null(vars_per_tree)) max(1L, floor(sqrt(p)))
                     else vars_per_tree
    vars_per_tree <- checkCount(vars_per_tree, "vars_per_tree", min = 1L,
                                max = p)
    check_period <- checkCount(check_period, "check_period", min = 0L)
    top_count <- if (is.null(top_count)) min(20L, p) else top_count
    top_count <- checkCount(top_count, "top_count", min = 1L, max = p)
    node_capacity <- checkCapacity(node_capacity, n)
    keep_all_trees <- checkFlag(keep_all_trees, "keep_all_trees")
    keep_bag_counts <- checkFlag(keep_bag_counts, "keep_bag_counts")
    class_weighted <- checkFlag(class_weighted, "class_weighted")
    verbose <- checkFlag(verbose, "verbose")

    kept <- if (keep_all_trees) trees else 1L
    slots <- as.double(node_capacity) * kept
    checkLength(2 * slots, "tree record")
    checkLength(as.double(p) * n, "training data")
    bagLength <- if (keep_bag_counts) checkLength(as.double(n) * trees,
                                                  "bag count record") else 1

    res <- withProgress(.C("classAgregTree",
        x = t(d$x),
        dims = c(p, n),
        classLabel = as.integer(d$y),
        classCount = K,
        options = as.integer(c(check_period, keep_bag_counts, keep_all_trees,
                               class_weighted)),
        treeCount = trees,
        iterationCount = iterations,
        stableIteration = 0L,
        varsPerTree = vars_per_tree,
        topCount = top_count,
        nodeCapacity = node_capacity,
        treeNodeCount = integer(trees),
        nodeState = integer(slots),
        splitVar = integer(slots),
        childNode = integer(2 * slots),
        terminalClass = integer(slots),
        splitValue = double(slots),
        treeBagCount = integer(bagLength),
        meanOobError = double(iterations + 1L),
        proba = double(p),
        PACKAGE = "quill"), verbose)

    vars <- colnames(d$x)
    weights <- stats::setNames(res$proba, vars)
    stopped <- res$stableIteration >= 1L
    ran <- if (stopped) res$stableIteration else iterations

    treeIds <- if (keep_all_trees) seq_len(trees) else trees
    counts <- res$treeNodeCount[treeIds]
    base <- (seq_along(treeIds) - 1L) * node_capacity
    node <- sequence(counts)
    slot <- rep.int(base, counts) + node
    treeTable <- treeFrame(rep.int(treeIds, counts), node, slot,
                           res$nodeState, res$splitVar, res$childNode,
                           res$terminalClass, res$splitValue, vars,
                           levels(d$y))

    bag <- NULL
    if (keep_bag_counts) {
        bag <- matrix(res$treeBagCount, nrow = n, ncol = trees,
                      dimnames = list(rownames(d$x), NULL))
    }

    structure(list(
        weights = weights,
        ranking = vars[nativeRanking(weights)],
        mean_oob_error = res$meanOobError[1L + seq_len(ran)],
        iterations_run = ran,
        stopped_at = if (stopped) res$stableIteration else NA_integer_,
        trees = treeTable,
        node_counts = res$treeNodeCount,
        bag_counts = bag,
        classes = levels(d$y),
        class_sizes = stats::setNames(tabulate(as.integer(d$y), K),
                                      levels(d$y)),
        dims = c(samples = n, variables = p),
        settings = list(trees = trees, iterations = iterations,
                        vars_per_tree = vars_per_tree,
                        check_period = check_period, top_count = top_count,
                        node_capacity = node_capacity,
                        keep_all_trees = keep_all_trees,
                        keep_bag_counts = keep_bag_counts,
                        class_weighted = class_weighted),
        call = NULL), class = "quill_weights")
}
