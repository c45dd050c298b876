learn_weights <- function(x, ...) UseMethod("learn_weights")

learn_weights.default <- function(x, y, ..., trees = NULL, iterations = NULL,
                                  vars_per_tree = NULL, check_period = NULL,
                                  top_count = NULL, node_capacity = NULL,
                                  keep_all_trees = FALSE,
                                  keep_bag_counts = FALSE,
                                  class_weighted = FALSE, threads = NULL,
                                  rng = c("streams", "sequential"),
                                  verbose = TRUE) {
    requireData(missing(x), missing(y), "learn_weights")
    fit <- learnWeightsFit(x, y, trees = trees, iterations = iterations,
                           vars_per_tree = vars_per_tree,
                           check_period = check_period, top_count = top_count,
                           node_capacity = node_capacity,
                           keep_all_trees = keep_all_trees,
                           keep_bag_counts = keep_bag_counts,
                           class_weighted = class_weighted, threads = threads,
                           rng = rng, verbose = verbose, ...)
    fit$call <- namedCall(match.call(), "learn_weights")
    fit
}

## The dots come before the settings so that a misspelt setting is reported
## rather than partially matched to another one.
learnWeightsFit <- function(x, y, ..., trees = NULL, iterations = NULL,
                            vars_per_tree = NULL, check_period = NULL,
                            top_count = NULL, node_capacity = NULL,
                            keep_all_trees = FALSE, keep_bag_counts = FALSE,
                            class_weighted = FALSE, threads = NULL,
                            rng = c("streams", "sequential"), verbose = TRUE,
                            xArg = "x", yArg = "y") {
    refuseUnknownArguments(...)
    d <- prepareTraining(x, y, xArg, yArg)
    usable <- which(!d$constant)
    s <- weightSettings(length(usable), d$n, trees, iterations, vars_per_tree,
                        check_period, top_count, node_capacity)
    s$keep_all_trees <- checkFlag(keep_all_trees, "keep_all_trees")
    s$keep_bag_counts <- checkFlag(keep_bag_counts, "keep_bag_counts")
    s$class_weighted <- checkFlag(class_weighted, "class_weighted")
    verbose <- checkFlag(verbose, "verbose")
    rng <- checkChoice(rng, "rng")
    threads <- checkThreads(threads, rng)
    checkLength(2 * as.double(s$node_capacity) *
                    if (s$keep_all_trees) s$trees else 1, "tree record")
    if (s$keep_bag_counts)
        checkLength(as.double(d$n) * s$trees, "bag count record")
    checkMemory(weightRecordBytes(s, d$n))
    if (length(usable) < d$p)
        leftOutMessage(d$p - length(usable), verbose)

    res <- .Call(quill_learn_weights, d$x, as.integer(d$y), d$K,
                 if (length(usable) < d$p) usable,
                 c(s, threads = threads, sequential_rng = rng == "sequential",
                   verbose = verbose))
    weightsResult(res, d, usable, c(s, threads = threads, rng = rng))
}

## Variables with a single value in the training samples can never split a
## node: the run leaves them out and they end with weight 0.
leftOutMessage <- function(count, verbose) {
    if (verbose)
        message(sprintf("left out %d variable%s that take%s a single value ",
                        count, if (count == 1L) "" else "s",
                        if (count == 1L) "s" else ""),
                "in the training samples (weight 0, ranked last)")
}

## The settings of a run on `usable` variables and n samples, defaults
## filled in (see ?learn_weights for why they are what they are).
weightSettings <- function(usable, n, trees, iterations, vars_per_tree,
                           check_period, top_count, node_capacity) {
    defaults <- defaultWeightSettings(usable, n)
    pick <- function(value, name) if (is.null(value)) defaults[[name]] else value
    s <- list(
        trees = checkCount(pick(trees, "trees"), "trees", min = 1L),
        ## one more entry than iterations is passed on: keep that count an integer
        iterations = checkCount(pick(iterations, "iterations"), "iterations",
                                min = 1L, max = .Machine$integer.max - 1L),
        vars_per_tree = checkCount(pick(vars_per_tree, "vars_per_tree"),
                                   "vars_per_tree", min = 1L, max = usable),
        check_period = checkCount(pick(check_period, "check_period"),
                                  "check_period", min = 0L),
        top_count = checkCount(pick(top_count, "top_count"), "top_count",
                               min = 1L, max = usable),
        node_capacity = checkCapacity(node_capacity, n))
    if (s$check_period > 0L && usable > 1L && s$top_count >= usable)
        argError("top_count", "must be smaller than the number of variables ",
                 "that can split (", usable, "): the check would compare the ",
                 "whole set and stop the run at its first check; use ",
                 "check_period = 0 to run every iteration")
    s
}

## The defaults of learn_weights(), from the ranking-quality benchmark
## (bench/DEFAULTS.md): short variable lists, so that a tree's error
## belongs to the variables it drew, and trees that grow slowly with the
## number of variables, so that each is drawn often while one iteration's
## summed gradient stays a small step.
defaultWeightSettings <- function(usable, n) {
    list(trees = as.integer(round(100 * usable^0.25)), iterations = 200L,
         vars_per_tree = min(2L, usable), check_period = 10L,
         top_count = max(1L, min(20L, usable - 1L)))
}

## The quill_weights object of a run on the `usable` columns of d.
weightsResult <- function(res, d, usable, settings) {
    vars <- d$vars
    classes <- levels(d$y)
    weights <- stats::setNames(double(d$p), vars)
    weights[usable] <- res$weights
    stopped <- res$stable_iteration >= 1L
    ran <- if (stopped) res$stable_iteration else settings$iterations
    checked <- which(res$stable_counts[seq_len(ran)] >= 0L)
    leftOut <- setdiff(seq_len(d$p), usable)
    structure(list(
        weights = weights,
        ranking = vars[c(usable[nativeRanking(res$weights)], leftOut)],
        mean_oob_error = res$mean_oob_error[1L + seq_len(ran)],
        iterations_run = ran,
        stopped_at = if (stopped) res$stable_iteration else NA_integer_,
        stable_counts = stats::setNames(res$stable_counts[checked], checked),
        statistics = variableStatistics(res, d$vars, usable),
        left_out = vars[leftOut],
        trees = treeTable(res, if (settings$keep_all_trees)
                                   seq_len(settings$trees) else settings$trees,
                          settings$node_capacity, vars[usable], classes),
        node_counts = res$node_counts,
        bag_counts = if (settings$keep_bag_counts)
            matrix(res$bag_counts, nrow = d$n, ncol = settings$trees,
                   dimnames = list(d$rows, NULL)),
        classes = classes,
        class_sizes = stats::setNames(tabulate(as.integer(d$y), d$K), classes),
        dims = c(samples = d$n, variables = d$p),
        settings = settings,
        call = NULL), class = "quill_weights")
}

## What the run's trees say about every variable, summed over all of them:
## trees that listed it, their summed out-of-bag error and the summed Gini
## decrease of its splits (left-out variables: never listed).
variableStatistics <- function(res, vars, usable) {
    statistics <- data.frame(listings = integer(length(vars)),
                             error_sum = double(length(vars)),
                             gini_sum = double(length(vars)), row.names = vars)
    statistics$listings[usable] <- res$listings
    statistics$error_sum[usable] <- res$error_sum
    statistics$gini_sum[usable] <- res$gini_sum
    statistics
}

