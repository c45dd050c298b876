## Defaults that depend on the classes of the training data: their number
## and the size of the smallest (bench/DEFAULTS.md, "Classes").  Two
## classes of about equal size keep the defaults the benchmark's two-class
## designs and real sets chose.  Otherwise (three or more classes, or a
## class of less than half the share of equal classes) the trees are cut
## to stumps in the screen and in the zoom: a large tree's leaves keep the
## majority of the classes at every variable, so a shift of one class of
## five, or of a small class, hardly moves its error or its decrease, while
## a stump's one cut measures it whole.  The screen scores the stumps by
## their Gini decrease; so does the zoom, but for three or four classes,
## where the stumps' Gini decrease filled the top ten of SRBCT with the
## markers of one class and their error did not.  Draws are balanced
## beyond two classes and for a small class: on four classes of SRBCT's
## shares the draws weighed by frequency left the smallest class's
## variables behind.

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

## The score that ranks when none is asked for: the Gini decrease, of the
## trees the size rule grows on two equal classes (bench/search/score-checks.R),
## of stumps otherwise; the stumps' error for three or four classes.
defaultScore <- function(y) if (nlevels(y) %in% 3:4) "error" else "gini"

## The largest tree of the weighting run: stumps (3 nodes) unless two equal
## classes, whose trees grow to the size rule (NULL: no bound).
classCapacity <- function(y) if (twoEqualClasses(y)) NULL else 3L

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
