## The stages of learn_weights() for wide data.  A weighting run on many
## thousands of variables draws each too rarely for its trees to say much,
## so a screen of one-variable trees first keeps the variables whose trees
## classify best, and the weighting run (the zoom) ranks those alone.  The
## variables the screen drops follow in the screen's order.

## The screen: `listings` one-variable trees per variable, every variable
## scored by the shrunk mean error of its trees.  On R's generator the
## trees are one weighting iteration from uniform weights whose variables
## are drawn at random (the composition of the exported routines); on
## streams the native kernel grows exactly `listings` trees on every
## variable.  Returns the screen's order of `usable`, the best `keep` of it
## in column order, its statistics and its number of trees.
screenVariables <- function(d, usable, listings, keep, node_capacity,
                            class_weighted, run) {
    trees <- as.double(listings) * length(usable)
    if (trees > .Machine$integer.max)
        argError("screen_listings", "asks for ", format(trees, big.mark = ","),
                 " screen trees, more than a native call can grow; lower it")
    if (run$verbose)
        message(sprintf("screen: %s one-variable trees over %d variables, keeping the best %d",
                        format(trees, big.mark = ","), length(usable), keep))
    res <- if (run$sequential_rng) {
        s <- list(trees = as.integer(trees), iterations = 1L, vars_per_tree = 1L,
                  check_period = 0L, top_count = 1L,
                  node_capacity = node_capacity,
                  keep_all_trees = FALSE, keep_bag_counts = FALSE,
                  class_weighted = class_weighted, score = scoreCode("error"))
        weightingRun(d, usable, s, run)
    } else {
        screenKernel(d, usable,
                     screenSettings(listings, max_splits = (node_capacity - 1L) %/% 2L,
                                    score = if (class_weighted) "weighted_error" else "error"),
                     run$threads)
    }
    order <- usable[nativeRanking(res$score)]
    list(order = order, zoomed = sort(order[seq_len(keep)]), trees = as.integer(trees),
         listings = res$listings, error_sum = res$error_sum,
         gini_sum = res$gini_sum, score = res$score, columns = usable)
}

## The screen as the result keeps it: a row per screened variable, in
## column order.
screenFrame <- function(screen, vars) {
    if (is.null(screen)) return(NULL)
    data.frame(listings = screen$listings, error_sum = screen$error_sum,
               gini_sum = screen$gini_sum, score = screen$score,
               row.names = vars[screen$columns])
}

## What the trees say about every variable, from the run that ranked it:
## the weighting run for its variables, the screen for the ones it
## dropped; left-out variables were never listed.
variableStatistics <- function(res, screen, vars, zoomed) {
    p <- length(vars)
    statistics <- data.frame(listings = integer(p), error_sum = double(p),
                             gini_sum = double(p), stage = rep("left out", p),
                             row.names = vars, stringsAsFactors = FALSE)
    fill <- function(statistics, from, columns, stage) {
        statistics$listings[columns] <- from$listings
        statistics$error_sum[columns] <- from$error_sum
        statistics$gini_sum[columns] <- from$gini_sum
        statistics$stage[columns] <- stage
        statistics
    }
    if (!is.null(screen))
        statistics <- fill(statistics, screen, screen$columns, "screen")
    fill(statistics, res, zoomed, "weighting")
}

## Every variable's score under the chosen score: the weights themselves,
## or the weighting run's score for its variables and NA for the others
## (their place in the ranking comes from the screen).
variableScore <- function(res, vars, zoomed, score, weights) {
    if (score == "weights")
        return(weights)
    out <- stats::setNames(rep(NA_real_, length(vars)), vars)
    out[zoomed] <- res$score
    out
}

## The ranking: the weighting run's variables by the chosen score, then
## those the screen dropped in its order, then the left-out ones.
variableRanking <- function(res, vars, zoomed, screen, score, leftOut) {
    values <- if (score == "weights") res$weights else res$score
    dropped <- if (!is.null(screen)) setdiff(screen$order, zoomed)
    vars[c(zoomed[nativeRanking(values)], dropped, leftOut)]
}
