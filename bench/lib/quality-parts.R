# The two parts of the ranking-quality benchmark, each returning one row per
# run: simulated designs (recall and seconds), and real sets (the held-out
# errors of one judging forest on every ranking's top variables).

say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }

# Every method on every design, size, seed and thread count. The data of a
# cell are made once and every method runs on them in turn, so that the
# times of one cell come from the same moment of the machine.
designRuns <- function(methods, grid, threadsFor) {
    rows <- list()
    for (i in seq_len(nrow(grid))) {
        cell <- grid[i, ]
        d <- designMakers[[cell$design]](cell$n, cell$V, cell$seed)
        here <- Filter(function(m) m$runsAt(cell$V, cell$n), methods)
        for (threads in threadsFor(cell$V)) for (m in names(here)) {
            run <- timedRanking(methods[[m]], d$x, d$y, threads, cell$seed)
            hits <- rankingHits(run$ranking, d$kinds)
            rows[[length(rows) + 1L]] <- data.frame(
                design = cell$design, V = cell$V, n = cell$n, seed = cell$seed,
                threads = threads, method = m, recall = hits[["all"]],
                kinds = paste(names(hits)[-1L], hits[-1L], sep = "=",
                              collapse = ";"),
                seconds = run$seconds)
        }
        say(sprintf("  %s V = %d, n = %d, seed %d done", cell$design, cell$V,
                    cell$n, cell$seed))
        rm(d)
    }
    do.call(rbind, rows)
}

# The judging forest: randomForest at its defaults (500 trees, default
# mtry) grown on the training part, its error counted on the held-out part.
heldOutWrong <- function(x, y, train) {
    fit <- randomForest::randomForest(x[train, , drop = FALSE], y[train])
    sum(stats::predict(fit, x[!train, , drop = FALSE]) != y[!train])
}

# One repeat of stratified k-fold CV on one real set: every method ranks the
# training folds only, then the judging forest is grown on the method's top
# variables, from the same seed for every method so that the differences
# are paired.
realRepeat <- function(set, repeat_, methods, threads, tops, folds) {
    d <- loadRealSet(set)
    set.seed(repeat_)
    fold <- stratifiedFolds(d$y, folds)
    rows <- list()
    for (f in seq_len(folds)) {
        train <- fold != f
        here <- Filter(function(m) m$runsAt(ncol(d$x), sum(train)), methods)
        for (m in names(here)) {
            run <- timedRanking(here[[m]], d$x[train, ], droplevels(d$y[train]),
                                threads, 100L * repeat_ + f)
            for (top in tops[tops <= ncol(d$x)]) {
                set.seed(1000L * repeat_ + f)
                wrong <- heldOutWrong(d$x[, run$ranking[seq_len(top)], drop = FALSE],
                                      d$y, train)
                rows[[length(rows) + 1L]] <- data.frame(
                    set = set, repeat_ = repeat_, fold = f, method = m, top = top,
                    wrong = wrong, held_out = sum(!train), seconds = run$seconds)
            }
        }
    }
    say(sprintf("  %s repeat %d done", set, repeat_))
    do.call(rbind, rows)
}

# Every real set and repeat, `workers` of them at a time (forked workers).
realRuns <- function(methods, sets, repeats, threads, workers,
                     tops = c(10L, 50L), folds = 5L) {
    tasks <- expand.grid(set = sets, repeat_ = repeats, stringsAsFactors = FALSE)
    parts <- parallel::mclapply(seq_len(nrow(tasks)), function(i)
        realRepeat(tasks$set[[i]], tasks$repeat_[[i]], methods, threads, tops,
                   folds), mc.cores = workers, mc.preschedule = FALSE)
    failed <- vapply(parts, inherits, NA, "try-error")
    if (any(failed)) stop("real-set task failed: ", parts[failed][[1L]])
    do.call(rbind, parts)
}
