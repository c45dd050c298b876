## Defaults that depend on the classes of the training data: their number
## and the size of the smallest (bench/DEFAULTS.md, "Classes").  Two
## classes of about equal size keep the defaults the benchmark's two-class
## designs and real sets chose.  Beyond them the screen's trees are stumps
## scored by their Gini decrease: a large tree's leaves keep the majority
## of the classes at every variable, so a shift of one class of five, or
## of a small class, hardly moves its error or its decrease, while a
## stump's one cut measures it whole.  The draws are balanced, so that a
## small class weighs as much as the others.  With a small class the
## zoom's trees then grow as far as the size rule lets them, scored by
## their Gini decrease.  Without one the zoom's trees are stumps too,
## scored by their Gini decrease, but for three or four classes by their
## error: the stumps' Gini decrease filled the top ten of SRBCT with the
## markers of one class, their error did not.

## A class holding less than half of the samples that equal classes would.
hasSmallClass <- function(y)
    min(tabulate(as.integer(y), nlevels(y))) < 0.5 * length(y) / nlevels(y)

## Two classes of about equal size: the defaults of the two-class designs.
twoEqualClasses <- function(y) nlevels(y) == 2L && !hasSmallClass(y)

## How a bootstrap draw of each class weighs while the trees grow: as
## balanced classes' draws weigh beyond two classes or when a class is
## small, else by its class frequency (the exported routines' rule).  The
## two agree on classes of equal size.
defaultPrior <- function(y)
    if (nlevels(y) > 2L || hasSmallClass(y)) "balanced" else "frequency"

## The score that ranks when none is asked for: the Gini decrease
## (bench/search/score-checks.R for two equal classes), but the stumps'
## error for three or four classes of which none is small.
defaultScore <- function(y)
    if (nlevels(y) %in% 3:4 && !hasSmallClass(y)) "error" else "gini"

## The largest tree of the weighting run: stumps (3 nodes) for more than
## two classes of which none is small; otherwise the trees grow to the size
## rule (NULL: no bound).
classCapacity <- function(y)
    if (nlevels(y) > 2L && !hasSmallClass(y)) 3L else NULL

## The screen's kernel settings: `screen_listings` trees per variable, for
## two equal classes no larger than the zoom's trees and scored by their
## out-of-bag error (class-weighted with class_weighted = TRUE), else
## stumps scored by their Gini decrease; their draws weigh by the run's
## class prior.
screenChoice <- function(d, s) {
    balanced <- s$class_prior == "balanced"
    if (!twoEqualClasses(d$y))
        return(screenSettings(s$screen_listings, max_splits = 1L, score = "gini",
                              balanced_classes = balanced))
    screenSettings(s$screen_listings,
                   max_splits = (s$node_capacity - 1L) %/% 2L,
                   score = if (s$class_weighted) "weighted_error" else "error",
                   balanced_classes = balanced)
}
