## Stratified folds for repeated cross-validation.  They are drawn from R's
## generator in the calling process, before any task is dispatched, so that
## they depend on the seed alone and not on where the tasks run.

## Within each class the samples are shuffled; the classes are then laid end
## to end and dealt to the folds in turn.  Every fold so gets each class's
## share to within one sample, and fold sizes differ by at most one.
## Returns a samples x repeats matrix of fold numbers.
drawFolds <- function(y, folds, repeats) {
    byClass <- split(seq_along(y), y)
    out <- matrix(0L, length(y), repeats)
    for (r in seq_len(repeats)) {
        shuffled <- unlist(lapply(byClass, function(i) i[sample.int(length(i))]),
                           use.names = FALSE)
        out[shuffled, r] <- rep_len(seq_len(folds), length(y))
    }
    out
}

## One task per (repeat, fold) after one task for the ranking on all
## samples.  A task holds row numbers only: the data travels once with the
## call, never with a task.
selectionTasks <- function(foldOf) {
    n <- nrow(foldOf)
    final <- list(label = "all samples", train = seq_len(n), test = NULL)
    folds <- max(foldOf)
    perFold <- lapply(seq_len(ncol(foldOf) * folds), function(i) {
        r <- (i - 1L) %/% folds + 1L
        f <- (i - 1L) %% folds + 1L
        inFold <- foldOf[, r] == f
        list(label = sprintf("repeat %d, fold %d", r, f),
             train = which(!inFold), test = which(inFold))
    })
    c(list(final), perFold)
}

foldNames <- function(folds, repeats)
    sprintf("r%d.f%d", rep(seq_len(repeats), each = folds),
            rep.int(seq_len(folds), repeats))
