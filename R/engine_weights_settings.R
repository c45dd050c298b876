## The settings object of a weighting run, made in two steps.  askWeights()
## checks the values a user gave, which depend on no data, so that
## select_variables() can check them once before any task runs.
## weightsSettings() then works out every default for the data at hand
## (the score, the variables that can split, the zoom and whether a screen
## runs, the trees, lists and record sizes), so that nothing downstream
## computes a default again.

## `a` holds every setting of learn_weights() (weightsDefaults() for those
## not given); NULL stays NULL where the default depends on the data.
askWeights <- function(a) {
    a <- renamedSetting(a, "top_count", "check_size")
    a$score <- checkScore(a$score)
    a$screen_listings <- checkCount(a$screen_listings, "screen_listings")
    a$verbose <- checkFlag(a$verbose, "verbose")
    a$rng <- checkChoice(a$rng, "rng", weightsDefaults$rng)
    a$threads <- checkThreads(a$threads, a$rng)
    for (flag in c("keep_all_trees", "keep_bag_counts", "class_weighted"))
        a[[flag]] <- checkFlag(a[[flag]], flag)
    a$class_prior <- ifGiven(a$class_prior, checkChoice, "class_prior",
                             c("frequency", "balanced"))
    a$zoom_size <- ifGiven(a$zoom_size, checkCount, "zoom_size", min = 1L)
    a$trees <- ifGiven(a$trees, checkCount, "trees", min = 1L)
    ## one more entry than iterations is passed on: keep that count an integer
    a$iterations <- ifGiven(a$iterations, checkCount, "iterations", min = 1L,
                            max = .Machine$integer.max - 1L)
    a$check_period <- ifGiven(a$check_period, checkCount, "check_period")
    a
}

## A setting given under its old name takes the new one, with a warning,
## for one version.
renamedSetting <- function(a, old, new) {
    if (!is.null(a[[old]])) {
        if (!is.null(a[[new]]))
            argError(old, "is the old name of ", new, "; give ", new, " alone")
        warning(warningCondition(paste0(
            old, ": is deprecated; use ", new, ", its new name"),
            class = "deprecatedWarning"))
        a[[new]] <- a[[old]]
    }
    a[[old]] <- NULL
    a
}

ifGiven <- function(value, check, arg, ...)
    if (is.null(value)) NULL else check(value, arg, ...)

## The settings of a run on d, as the result keeps them, and beside them
## the columns that can split (`usable`) and `verbose`.  The last `shadows`
## columns of d are shadows (see selection_shadows.R).
weightsSettings <- function(d, a, shadows = 0L) {
    score <- if (is.null(a$score)) defaultScore(d$y) else a$score
    if (is.null(a$node_capacity)) a$node_capacity <- classCapacity(d$y)
    usable <- which(!d$constant)
    zoom <- if (is.null(a$zoom_size)) defaultZoom(usable, d$p, score, shadows)
            else a$zoom_size
    screens <- score != "weights" && a$screen_listings > 0L &&
        length(usable) > zoom
    s <- c(weightSettings(if (screens) zoom else length(usable), d$n, score, a),
           a[c("keep_all_trees", "keep_bag_counts", "class_weighted",
               "threads", "rng")],
           list(class_prior = if (is.null(a$class_prior)) defaultPrior(d$y)
                              else a$class_prior))
    checkWeightRecords(s, d$n)
    s <- c(s, list(score = score, screen_listings = a$screen_listings,
                   zoom_size = zoom,
                   screen_trees = if (screens) screenTrees(a$screen_listings, usable)
                                  else 0L,
                   usable = usable, verbose = a$verbose))
    checkCallMemory(weightsNeed, d, s)
    s
}

checkScore <- function(score) {
    choices <- c("gini", "error", "weights")
    if (!is.null(score) &&
        (!is.character(score) || length(score) != 1L || !score %in% choices))
        argError("score", "must be one of ", paste0('"', choices, '"', collapse = ", "),
                 ", or NULL for the default")
    score
}

## The variables the screen keeps (bench/history/defaults-search-2026.md, "Scores and
## stages"): 2,000 from 50,000 variables on, where the screen's best 500
## miss informative variables that a zoom of 2,000 finds at about the same
## time; below that 500 for the error score and 1,000 for the Gini score,
## whose contests of twenty (see defaultWeightSettings()) ranked the
## two-class gene expression sets within a standard error of ranger from
## a zoom of 1,000, not from 500 or 2,000.
defaultZoomSize <- function(usable, score = "gini")
    if (usable >= 50000L) 2000L else if (score == "gini") 1000L else 500L

## The default zoom of a run on the `usable` of d's p columns.  When the
## last `shadows` columns are shadows, the zoom of the real columns grows
## by the shadows' share of all columns, so that the shadows, ranked with
## the real variables, do not crowd real variables out of the zoom the fit
## would have without them.  (Out of the zoom, a variable follows the
## screen's order, which is far noisier.)  The shares are of columns, not
## of the usable ones, as they were when select_variables() grew the zoom
## itself: a fold's result stays what it was on data whose columns take a
## single value in some folds.
defaultZoom <- function(usable, p, score, shadows) {
    if (shadows == 0L)
        return(defaultZoomSize(length(usable), score))
    real <- p - shadows
    as.integer(ceiling(defaultZoomSize(real, score) * as.double(p) / real))
}

## The native code's number for each score.
scoreCode <- function(score)
    match(score, c("weights", "error", "gini")) - 1L

## One-variable trees of the screen: `listings` per usable variable.
screenTrees <- function(listings, usable) {
    trees <- as.double(listings) * length(usable)
    if (trees > .Machine$integer.max)
        argError("screen_listings", "asks for ", format(trees, big.mark = ","),
                 " screen trees, more than a native call can grow; lower it")
    as.integer(trees)
}

## The tree settings of a run on `usable` variables and n samples, defaults
## filled in (see ?learn_weights for why they are what they are).
weightSettings <- function(usable, n, score, a) {
    defaults <- defaultWeightSettings(usable, n, score)
    pick <- function(name) if (is.null(a[[name]])) defaults[[name]] else a[[name]]
    s <- list(
        trees = pick("trees"), iterations = pick("iterations"),
        vars_per_tree = checkCount(pick("vars_per_tree"), "vars_per_tree",
                                   min = 1L, max = usable),
        check_period = pick("check_period"),
        check_size = checkCount(pick("check_size"), "check_size", min = 1L,
                                max = usable),
        node_capacity = checkCapacity(a$node_capacity, n))
    if (s$check_period > 0L && usable > 1L && s$check_size >= usable)
        argError("check_size", "must be smaller than the number of variables ",
                 "that can split (", usable, "): the check would compare the ",
                 "whole set and stop the run at its first check; use ",
                 "check_period = 0 to run every iteration")
    s
}

## The defaults of learn_weights(), from the ranking-quality benchmark
## (bench/DEFAULTS.md, bench/search/score-checks.R).  Ranked by their weights,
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
                          check_size = top),
           gini = list(trees = 10L * trees, iterations = 1L,
                       vars_per_tree = min(20L, usable), check_period = 10L,
                       check_size = top),
           error = list(trees = 20L * trees, iterations = 1L,
                        vars_per_tree = min(10L, usable), check_period = 10L,
                        check_size = top))
}

## What the run keeps must fit in R vectors.
checkWeightRecords <- function(s, n) {
    checkLength(2 * as.double(s$node_capacity) *
                    if (s$keep_all_trees) s$trees else 1, "tree record")
    if (s$keep_bag_counts)
        checkLength(as.double(n) * s$trees, "bag count record")
}
