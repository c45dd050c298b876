## The settings object of a forest run, made in two steps as for the
## weights (engine_weights_settings.R): askCurves() checks the values that
## depend on no data, curvesSettings() works out the rest for the
## training and test sets at hand.

## `a` holds every setting of learn_curves() (curvesDefaults for those not
## given).
askCurves <- function(a) {
    a$trees <- checkCount(a$trees, "trees", min = 1L)
    a$class_weighted <- checkFlag(a$class_weighted, "class_weighted")
    a$keep_forest <- checkFlag(a$keep_forest, "keep_forest")
    a$rng <- checkChoice(a$rng, "rng", curvesDefaults$rng)
    a$threads <- checkThreads(a$threads, a$rng)
    a
}

## The settings of a run on the training set d and its test set, as the
## result keeps them.
curvesSettings <- function(d, test, a) {
    top <- checkCount(if (is.null(a$top_count)) min(20L, d$p) else a$top_count,
                      "top_count", min = 1L, max = d$p)
    lists <- checkCount(if (is.null(a$vars_per_tree)) defaultListSize(top)
                        else a$vars_per_tree, "vars_per_tree", min = 1L,
                        max = d$p)
    capacity <- checkCapacity(a$node_capacity, d$n)
    cl <- classSettings(d, test, a$class_prior, a$vote_divisor,
                        a$class_weights)
    s <- list(trees = a$trees, top_count = top, vars_per_tree = lists,
              class_prior = cl$class_prior, vote_divisor = cl$vote_divisor,
              class_weighted = a$class_weighted,
              class_weights = cl$class_weights, node_capacity = capacity,
              keep_forest = a$keep_forest, threads = a$threads, rng = a$rng)
    checkCurveRecords(d, test, s)
    s
}

## Each tree draws its variables from the best top_count of the score.
defaultListSize <- function(topCount)
    max(1L, as.integer(floor(sqrt(topCount))))

## The per-class settings, named by the classes.
classSettings <- function(d, test, class_prior, vote_divisor, class_weights) {
    classes <- levels(d$y)
    sizes <- tabulate(as.integer(d$y), d$K)
    prior <- classPrior(class_prior, classes, sizes)
    divisor <- perClass(vote_divisor, "vote_divisor", classes, 1)
    if (any(divisor <= 0))
        argError("vote_divisor", "must be positive")
    weights <- perClass(class_weights, "class_weights", classes,
                        1 / (d$K * sizes))
    checkClassWeights(weights, list(d$y, test$y))
    lapply(list(class_prior = prior, vote_divisor = divisor,
                class_weights = weights), stats::setNames, classes)
}

## A sample of class k weighs its prior in the trees' split measure, which
## squares the weight of a node's classes: that square must stay finite.
## The priors are refused rather than scaled, since a split also needs a
## fixed least weight on either side.
classPrior <- function(class_prior, classes, sizes) {
    if (identical(class_prior, "balanced"))
        return(1 / sizes)
    if (is.character(class_prior))
        argError("class_prior", "must be \"balanced\" or a numeric vector ",
                 "of one prior per class, not \"", class_prior[1L], "\"")
    prior <- perClass(class_prior, "class_prior", classes, 1)
    if (any(prior < 0))
        argError("class_prior", "must not be negative")
    if (!any(prior > 0))
        argError("class_prior", "must be positive for some class")
    if (!is.finite(sum(prior * sizes)^2))
        argError("class_prior", "is too large: the split measure squares ",
                 "the weight of the samples (", format(sum(prior * sizes)),
                 "), which overflows; give smaller priors")
    prior
}

## The class-weighted errors divide by the summed weight of the samples of
## the training and of the test set: it must be finite and above 0.
checkClassWeights <- function(weights, labelSets) {
    if (any(weights < 0))
        argError("class_weights", "must not be negative")
    for (labels in labelSets) {
        total <- sum(weights[as.integer(labels)])
        if (!is.finite(total))
            argError("class_weights", "are too large: the summed weight of ",
                     "the samples overflows")
        if (total <= 0)
            argError("class_weights", "give every sample weight 0, so no ",
                     "class-weighted error can be formed")
    }
}

## What the run keeps must fit in R vectors, and the run in the memory
## available.
checkCurveRecords <- function(d, test, s) {
    keptTrees <- if (s$keep_forest) s$trees else 1
    checkLength(as.double(max(d$n, test$n)) * d$K, "vote matrix")
    checkLength(2 * as.double(s$node_capacity) * keptTrees, "tree record")
    checkCallMemory(curvesNeed, d, test, s)
}


## A per-class setting: NULL gives the default, a named vector is matched
## to the classes by name, an unnamed one by position.
perClass <- function(value, arg, classes, default) {
    K <- length(classes)
    if (is.null(value))
        return(rep_len(as.double(default), K))
    if (!is.numeric(value))
        argError(arg, "must be a numeric vector")
    if (any(!is.finite(value)))
        argError(arg, "must not contain NA, NaN or Inf values")
    if (length(value) == 1L)
        return(rep_len(as.double(value), K))
    if (!is.null(names(value))) {
        if (!setequal(names(value), classes) || anyDuplicated(names(value)))
            argError(arg, "must be named by the classes of y: ",
                     paste(classes, collapse = ", "))
        value <- value[classes]
    } else if (length(value) != K) {
        argError(arg, "must have one entry per class (", K, "), not ",
                 length(value))
    }
    as.double(value)
}
