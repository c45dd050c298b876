## Defaults that depend on the classes of the training data: their number
## and the size of the smallest (bench/results/kinds-defaults.md).  Two
## classes of about equal size keep the defaults the benchmark's two-class
## designs and real sets chose.  Otherwise (three or more classes, or a
## class of less than half the share of equal classes) the trees are cut
## to stumps in the screen and in the zoom, both scored by the Gini
## decrease: a large tree's leaves keep the majority of the classes at
## every variable, so a shift of one class of five, or of a small class,
## hardly moves its error or its decrease, while a stump's one cut
## measures it whole.  A small class also gets balanced draws.

## A class holding less than half of the samples that equal classes would.
hasSmallClass <- function(y)
    min(tabulate(as.integer(y), nlevels(y))) < 0.5 * length(y) / nlevels(y)

## Two classes of about equal size: the defaults of the two-class designs.
twoEqualClasses <- function(y) nlevels(y) == 2L && !hasSmallClass(y)

## How a bootstrap draw of each class weighs while the trees grow: as
## balanced classes' draws weigh when a class is small, else by its class
## frequency (the exported routines' rule).
defaultPrior <- function(y) if (hasSmallClass(y)) "balanced" else "frequency"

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
