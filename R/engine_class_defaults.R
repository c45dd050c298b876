## Defaults that depend on the classes of the training data: their number
## and the size of the smallest (bench/results/kinds-defaults.md).

## How a bootstrap draw of each class weighs while the trees grow.
defaultPrior <- function(y) "frequency"
