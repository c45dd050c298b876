learn_weights <- function(x, ...) UseMethod("learn_weights")

learn_weights.default <- function(x, y, ..., score = NULL,
                                  screen_listings = 5, zoom_size = NULL,
                                  trees = NULL, iterations = NULL,
                                  vars_per_tree = NULL, check_period = NULL,
                                  top_count = NULL, node_capacity = NULL,
                                  keep_all_trees = FALSE,
                                  keep_bag_counts = FALSE,
                                  class_weighted = FALSE, threads = NULL,
                                  rng = c("streams", "sequential"),
                                  verbose = TRUE) {
    requireData(missing(x), missing(y), "learn_weights")
    fit <- learnWeightsFit(x, y, score = score,
                           screen_listings = screen_listings,
                           zoom_size = zoom_size, trees = trees,
                           iterations = iterations,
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

## The formula and data become a matrix of variables (input_design.R).
learn_weights.formula <- function(formula, data, subset, na.action, ...) {
    parts <- formulaDesign(formula, if (!missing(data)) data,
                           if (!missing(subset)) substitute(subset),
                           if (!missing(na.action)) na.action)
    fit <- learnWeightsFit(parts$x, parts$y, ..., xArg = "data",
                           yArg = "the response of formula")
    formulaFit(fit, parts, namedCall(match.call(), "learn_weights"))
}

## The dots come before the settings so that a misspelt setting is reported
## rather than partially matched to another one.
learnWeightsFit <- function(x, y, ..., score = NULL,
                            screen_listings = 5, zoom_size = NULL,
                            trees = NULL, iterations = NULL,
                            vars_per_tree = NULL, check_period = NULL,
                            top_count = NULL, node_capacity = NULL,
                            keep_all_trees = FALSE, keep_bag_counts = FALSE,
                            class_weighted = FALSE, threads = NULL,
                            rng = c("streams", "sequential"), verbose = TRUE,
                            xArg = "x", yArg = "y") {
    refuseUnknownArguments(...)
    d <- prepareTraining(x, y, xArg, yArg)
    score <- scoreChoice(score, d$K)
    screen_listings <- checkCount(screen_listings, "screen_listings")
    verbose <- checkFlag(verbose, "verbose")
    rng <- checkChoice(rng, "rng")
    threads <- checkThreads(threads, rng)
    flags <- list(keep_all_trees = checkFlag(keep_all_trees, "keep_all_trees"),
                  keep_bag_counts = checkFlag(keep_bag_counts, "keep_bag_counts"),
                  class_weighted = checkFlag(class_weighted, "class_weighted"))
    usable <- which(!d$constant)
    zoom_size <- if (is.null(zoom_size)) defaultZoomSize(length(usable), score)
                 else checkCount(zoom_size, "zoom_size", min = 1L)
    screens <- score != "weights" && screen_listings > 0L &&
        length(usable) > zoom_size
    s <- weightSettings(if (screens) zoom_size else length(usable), d$n, score,
                        trees, iterations, vars_per_tree, check_period,
                        top_count, node_capacity)
    s <- c(s, flags)
    checkLength(2 * as.double(s$node_capacity) *
                    if (s$keep_all_trees) s$trees else 1, "tree record")
    if (s$keep_bag_counts)
        checkLength(as.double(d$n) * s$trees, "bag count record")
    checkMemory(weightRecordBytes(s, d$n))
    if (length(usable) < d$p)
        leftOutMessage(d$p - length(usable), verbose)
    run <- list(threads = threads, sequential_rng = rng == "sequential",
                verbose = verbose)
    screen <- if (screens)
        screenVariables(d, usable, screen_listings, zoom_size, s$node_capacity,
                        s$class_weighted, run)
    zoomed <- if (screens) screen$zoomed else usable
    res <- weightingRun(d, zoomed, c(s, score = scoreCode(score)), run)
    weightsResult(res, d, zoomed, screen,
                  c(s, threads = threads, rng = rng, score = score,
                    screen_listings = screen_listings, zoom_size = zoom_size,
                    screen_trees = if (is.null(screen)) 0L else screen$trees))
}

## One native weighting run on the `columns` of d (all of them when that
## is every column: the matrix is read in place either way).
weightingRun <- function(d, columns, settings, run)
    .Call(quill_learn_weights, d$x, as.integer(d$y), d$K,
          if (length(columns) < d$p) columns, c(settings, run))

## The score that ranks: the one asked for, else the one that ranked best
## for that many classes (bench/score-checks.R): the Gini decrease on two
## classes, the trees' error on more, where the Gini decrease of a few
## dozen in-bag samples lost on gene expression data.
scoreChoice <- function(score, classCount) {
    if (is.null(score))
        return(if (classCount == 2L) "gini" else "error")
    choices <- c("gini", "error", "weights")
    if (!is.character(score) || length(score) != 1L || !score %in% choices)
        argError("score", "must be one of ", paste0('"', choices, '"', collapse = ", "),
                 ", or NULL to choose by the number of classes")
    score
}

## The variables the screen keeps (bench/DEFAULTS.md, "Scores and
## stages"): 2,000 from 50,000 variables on, where the screen's best 500
## miss informative variables that a zoom of 2,000 finds at about the same
## time; below that 500 for the error score and 1,000 for the Gini score,
## whose contests of twenty (see defaultWeightSettings()) ranked the
## two-class gene expression sets within a standard error of ranger from
## a zoom of 1,000, not from 500 or 2,000.
defaultZoomSize <- function(usable, score = "gini")
    if (usable >= 50000L) 2000L else if (score == "gini") 1000L else 500L

## The native code's number for each score.
scoreCode <- function(score)
    match(score, c("weights", "error", "gini")) - 1L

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
weightSettings <- function(usable, n, score, trees, iterations, vars_per_tree,
                           check_period, top_count, node_capacity) {
    defaults <- defaultWeightSettings(usable, n, score)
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
## (bench/DEFAULTS.md, bench/score-checks.R).  Ranked by their weights,
## short variable lists make a tree's error belong to the variables it
## drew, and trees that grow slowly with the number of variables get each
## one drawn often while one iteration's summed gradient stays a small
## step.  Ranked by what the trees measured, several candidates per split
## make a variable's gain per listing a contest it wins or loses against
## the others of its list; the trees are grown in one iteration at uniform
## weights, because learned weights fill the later lists with the
## strongest variables, against which every other informative variable
## loses its contests.  The Gini score holds contests of twenty in half as
## many trees as the error score's contests of ten: the same split-search
## work, and more of the weak variables found at 10,000 variables and on
## the real sets; the error score, whose trees' errors the twenty would
## share, keeps ten.
defaultWeightSettings <- function(usable, n, score = "weights") {
    trees <- as.integer(round(100 * usable^0.25))
    top <- max(1L, min(20L, usable - 1L))
    switch(score,
           weights = list(trees = trees, iterations = 200L,
                          vars_per_tree = min(2L, usable), check_period = 10L,
                          top_count = top),
           gini = list(trees = 10L * trees, iterations = 1L,
                       vars_per_tree = min(20L, usable), check_period = 10L,
                       top_count = top),
           error = list(trees = 20L * trees, iterations = 1L,
                        vars_per_tree = min(10L, usable), check_period = 10L,
                        top_count = top))
}

## The quill_weights object of a run on the `zoomed` columns of d, after
## the screen (or NULL).
weightsResult <- function(res, d, zoomed, screen, settings) {
    vars <- d$vars
    classes <- levels(d$y)
    weights <- stats::setNames(double(d$p), vars)
    weights[zoomed] <- res$weights
    stopped <- res$stable_iteration >= 1L
    ran <- if (stopped) res$stable_iteration else settings$iterations
    checked <- which(res$stable_counts[seq_len(ran)] >= 0L)
    leftOut <- which(d$constant)
    structure(list(
        weights = weights,
        score = variableScore(res, vars, zoomed, settings$score, weights),
        score_type = settings$score,
        ranking = variableRanking(res, vars, zoomed, screen, settings$score,
                                  leftOut),
        statistics = variableStatistics(res, screen, vars, zoomed),
        screen = screenFrame(screen, vars),
        mean_oob_error = res$mean_oob_error[1L + seq_len(ran)],
        iterations_run = ran,
        stopped_at = if (stopped) res$stable_iteration else NA_integer_,
        stable_counts = stats::setNames(res$stable_counts[checked], checked),
        left_out = vars[leftOut],
        trees = treeTable(res, if (settings$keep_all_trees)
                                   seq_len(settings$trees) else settings$trees,
                          settings$node_capacity, vars[zoomed], classes),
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

