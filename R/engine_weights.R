## The internal entry of learn_weights(): a run on checked data (from
## prepareTraining() or madeTraining()) with the settings of
## weightsSettings().  learn_weights() and select_variables() both come
## here; neither calls the other.

## The screen when the settings ask for one, then the weighting run on
## the variables it keeps (or on every variable that can split).
weightsFit <- function(d, s) {
    if (length(s$usable) < d$p)
        leftOutMessage(d, s$verbose)
    screen <- if (s$screen_trees > 0L) screenVariables(d, s)
    zoomed <- if (is.null(screen)) s$usable else screen$zoomed
    weightsResult(weightingRun(d, zoomed, s), d, zoomed, screen,
                  s[setdiff(names(s), c("usable", "verbose"))])
}

## One native weighting run on the `columns` of d (all of them when that
## is every column: the matrix is read in place either way).  Data read
## where they are give the run a double matrix of those columns alone.
## The native code reads the settings it needs by name.
weightingRun <- function(d, columns, s) {
    x <- d$x
    if (is.null(x)) {
        x <- sourceColumns(d$source, columns, "the weighting run")
        columns <- seq_len(ncol(x))
    }
    .Call(quill_learn_weights, x, as.integer(d$y), d$K,
          if (length(columns) < ncol(x)) columns,
          c(s[!names(s) %in% c("score", "class_prior")],
            score = scoreCode(s$score), sequential_rng = s$rng == "sequential",
            balanced_classes = s$class_prior == "balanced"))
}

## Variables with a single value in the training samples, or none (missing
## in every sample), can never split a node: the run leaves them out and
## they end with weight 0.
leftOutMessage <- function(d, verbose) {
    if (!verbose) return(invisible())
    count <- sum(d$constant)
    empty <- sum(d$missing[d$constant] == d$n)
    message(sprintf("left out %d variable%s that take%s a single value%s ",
                    count, if (count == 1L) "" else "s",
                    if (count == 1L) "s" else "",
                    if (empty) " or none" else ""),
            "in the training samples (",
            if (empty == count && count == 1L) "missing in every sample; "
            else if (empty) sprintf("%s missing in every sample; ",
                                    if (empty == count) "all"
                                    else paste(empty, "of them")),
            "weight 0, ranked last)")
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
        factors = fitFactors(d$factors),
        settings = settings,
        call = NULL), class = "quill_weights")
}

