## The stages of learn_weights() for wide data.  A weighting run on many
## thousands of variables draws each too rarely for its trees to say much,
## so a screen of one-variable trees first keeps the variables whose trees
## classify best, and the weighting run (the zoom) ranks those alone.  The
## variables the screen drops follow in the screen's order.

## The screen: `screen_listings` one-variable trees per usable variable,
## every variable scored by its trees (screenChoice(): the shrunk mean
## error of grown trees for two equal classes, the Gini decrease of stumps
## otherwise).  On R's generator the trees are one weighting iteration from
## uniform weights whose variables are drawn at random (the composition of
## the exported routines), as large as the weighting run's; on streams the
## native kernel grows exactly `screen_listings` trees on every variable,
## in parts as futures under a plan of several workers
## (engine_screen_parts.R).  Returns the screen's order of the usable
## variables, the best `zoom_size` of it in column order, and its
## statistics.
screenVariables <- function(d, s) {
    if (s$verbose)
        message(sprintf("screen: %s one-variable trees over %d variables, keeping the best %d",
                        format(s$screen_trees, big.mark = ","),
                        length(s$usable), s$zoom_size))
    res <- if (s$rng == "sequential") {
        weightingRun(d, s$usable, replace(s, c(
            "trees", "iterations", "vars_per_tree", "check_period", "check_size",
            "keep_all_trees", "keep_bag_counts", "score"), list(
            s$screen_trees, 1L, 1L, 0L, 1L, FALSE, FALSE,
            if (twoEqualClasses(d$y)) "error" else "gini")))
    } else {
        screenColumns(d, s$usable, screenChoice(d, s), s$threads, s$verbose)
    }
    order <- s$usable[nativeRanking(res$score)]
    list(order = order, zoomed = sort(order[seq_len(s$zoom_size)]),
         listings = res$listings, error_sum = res$error_sum,
         gini_sum = res$gini_sum, score = res$score, columns = s$usable)
}

## The screen as the result keeps it: a row per screened variable, in
## column order.
screenFrame <- function(screen, vars) {
    if (is.null(screen)) return(NULL)
    rowFrame(list(listings = screen$listings, error_sum = screen$error_sum,
                  gini_sum = screen$gini_sum, score = screen$score),
             if (length(screen$columns) == length(vars)) vars else vars[screen$columns])
}

## What the trees say about every variable, from the run that ranked it:
## the weighting run for its variables, the screen for the ones it
## dropped; left-out variables were never listed.  The columns are filled
## as vectors and made a data frame once: on a million variables every
## data frame operation copies columns of megabytes.
variableStatistics <- function(res, screen, vars, zoomed) {
    p <- length(vars)
    columns <- list(listings = integer(p), error_sum = double(p),
                    gini_sum = double(p), stage = rep("left out", p))
    fill <- function(columns, from, at, stage) {
        columns$listings[at] <- from$listings
        columns$error_sum[at] <- from$error_sum
        columns$gini_sum[at] <- from$gini_sum
        columns$stage[at] <- stage
        columns
    }
    if (!is.null(screen))
        columns <- fill(columns, screen, screen$columns, "screen")
    rowFrame(fill(columns, res, zoomed, "weighting"), vars)
}

## A data frame of the equally long `columns`, its rows named `rows`
## (unique names, as the variables' are): what data.frame() makes of them,
## without its checks of every row name.
rowFrame <- function(columns, rows)
    structure(columns, class = "data.frame", row.names = rows)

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
    dropped <- if (!is.null(screen))
        screen$order[is.na(match(screen$order, zoomed))]
    vars[c(zoomed[nativeRanking(values)], dropped, leftOut)]
}
