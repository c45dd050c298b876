## The native screen: `trees` one-variable trees for every variable of
## `columns` (1-based) of the matrix d$x (or of any column source, through
## screenCall()), grown by the kernel over blocks of its columns.  Each variable's trees draw from streams of their own
## under a key of two draws of R's generator, so the figures do not depend
## on the threads or on the blocks the columns are read in.
##
## The settings: `max_splits` bounds a tree's splits (0: none); a node of
## at most `node_size` in-bag samples is not split (NULL: the bag's
## smallest class total, weighted as the weighting runs' trees weigh their
## samples, their own size rule); `score` ranks the variables by the mean
## out-of-bag error of their trees ("error"), the same error with every
## sample weighted by 1 / (classes * its class size) ("weighted_error"), or
## the mean Gini decrease of their splits ("gini"); `shared_bags` grows
## every variable's trees on the same `trees` bootstrap samples instead of
## samples of their own; `balanced_classes` weighs the draws of every class
## as the draws of balanced classes weigh (learn_weights(), class_prior =
## "balanced").  `keep_bag_counts` returns every tree's draws of
## every sample (for checks on small data).  The defaults are what
## learn_weights() asks for (bench/native/README.md): smaller trees passed
## more of the weak variables of the two-class designs, and shared bags made
## the screen about 30 % faster, but both lost on the prostate set.
screenScores <- c("error", "weighted_error", "gini")

screenSettings <- function(trees = 5L, max_splits = 0L, node_size = NULL,
                           score = "error", shared_bags = FALSE,
                           balanced_classes = FALSE, keep_bag_counts = FALSE) {
    list(trees = as.integer(trees), max_splits = as.integer(max_splits),
         node_size = if (is.null(node_size)) -1L else as.integer(node_size),
         score = match(score, screenScores) - 1L,
         shared_bags = shared_bags, balanced_classes = balanced_classes,
         keep_bag_counts = keep_bag_counts)
}

## Blocks of columns that keep every thread busy to the end, few enough
## that each is worth a task, and of a few thousand trees at most, so that
## the interrupt checks between blocks come a few times a second.
screenBlockColumns <- function(columns, threads, trees)
    as.integer(max(1, min(256, ceiling(columns / (16 * threads)), 4096 %/% trees)))

screenKernel <- function(d, columns, settings, threads,
                         block_columns = screenBlockColumns(length(columns), threads,
                                                            settings$trees))
    screenCall(d$x, d$y, d$K, columns, settings, threads, block_columns)

## One native screen of the `columns` (1-based) of `storage` (a matrix, or the
## description of another column source), whose column 1 is column
## `base + 1` of the data, with the stream key `key` (NULL: two draws of
## R's generator now).
screenCall <- function(storage, y, K, columns, settings, threads,
                       block_columns = screenBlockColumns(length(columns), threads,
                                                          settings$trees),
                       key = NULL, base = 0L)
    .Call(quill_screen, storage, as.integer(y), K, as.integer(columns),
          c(settings, threads = as.integer(threads),
            block_columns = as.integer(block_columns),
            column_base = as.integer(base), list(key = key)))
