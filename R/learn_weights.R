learn_weights <- function(x, ...) UseMethod("learn_weights")

learn_weights.default <- function(x, y, ..., trees = 100, iterations = 50,
                                  vars_per_tree = NULL, check_period = 5,
                                  top_count = NULL, node_capacity = NULL,
                                  keep_all_trees = FALSE,
                                  keep_bag_counts = FALSE,
                                  class_weighted = FALSE, threads = NULL,
                                  rng = c("streams", "sequential"),
                                  verbose = TRUE) {
    if (missing(y))
        argError("y", "is missing: give the class labels, or use a formula ",
                 "such as learn_weights(Class ~ ., data = df)")
    fit <- learnWeightsFit(x, y, trees = trees, iterations = iterations,
                           vars_per_tree = vars_per_tree,
                           check_period = check_period, top_count = top_count,
                           node_capacity = node_capacity,
                           keep_all_trees = keep_all_trees,
                           keep_bag_counts = keep_bag_counts,
                           class_weighted = class_weighted, threads = threads,
                           rng = rng, verbose = verbose, ...)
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
                            class_weighted = FALSE, threads = NULL,
                            rng = c("streams", "sequential"), verbose = TRUE,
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
    rng <- checkChoice(rng, "rng")
    threads <- checkThreads(threads, rng)

    kept <- if (keep_all_trees) trees else 1L
    slots <- as.double(node_capacity) * kept
    checkLength(2 * slots, "tree record")
    if (keep_bag_counts) checkLength(as.double(n) * trees, "bag count record")

    settings <- list(trees = trees, iterations = iterations,
                     vars_per_tree = vars_per_tree,
                     check_period = check_period, top_count = top_count,
                     node_capacity = node_capacity,
                     keep_all_trees = keep_all_trees,
                     keep_bag_counts = keep_bag_counts,
                     class_weighted = class_weighted)
    res <- .Call(quill_learn_weights, d$x, as.integer(d$y), K, NULL,
                 c(settings, threads = threads,
                   sequential_rng = rng == "sequential", verbose = verbose))

    vars <- d$vars
    weights <- stats::setNames(res$weights, vars)
    stopped <- res$stable_iteration >= 1L
    ran <- if (stopped) res$stable_iteration else iterations

    treeIds <- if (keep_all_trees) seq_len(trees) else trees
    counts <- res$node_counts[treeIds]
    base <- (seq_along(treeIds) - 1L) * node_capacity
    node <- sequence(counts)
    slot <- rep.int(base, counts) + node
    treeTable <- treeFrame(rep.int(treeIds, counts), node, slot,
                           res$node_state, res$split_var, res$child_node,
                           res$terminal_class, res$split_value, vars,
                           levels(d$y))

    bag <- NULL
    if (keep_bag_counts) {
        bag <- matrix(res$bag_counts, nrow = n, ncol = trees,
                      dimnames = list(d$rows, NULL))
    }

    structure(list(
        weights = weights,
        ranking = vars[nativeRanking(weights)],
        mean_oob_error = res$mean_oob_error[1L + seq_len(ran)],
        iterations_run = ran,
        stopped_at = if (stopped) res$stable_iteration else NA_integer_,
        trees = treeTable,
        node_counts = res$node_counts,
        bag_counts = bag,
        classes = levels(d$y),
        class_sizes = stats::setNames(tabulate(as.integer(d$y), K),
                                      levels(d$y)),
        dims = c(samples = n, variables = p),
        settings = c(settings, threads = threads, rng = rng),
        call = NULL), class = "quill_weights")
}
