# How well the selected variables predict, on the real sets: in every outer
# fold (5 stratified folds, QUILL_OUTER_REPEATS repeats, default 4) the
# selection runs on the training part, and a ranger forest of 500 trees on
# the selected variables is measured on the held-out part (with nothing
# selected, the most frequent class is predicted).  Methods: quill at its
# defaults (its candidates confirmed), quill without the confirmation
# (confirm = FALSE, alpha 0.05), and Boruta at its defaults.  Prints, per
# set and method, the mean number selected, the held-out error, and its
# difference from quill without the confirmation, fold by fold (mean and
# standard error).
#
#   R_LIBS=LIB:PEERS Rscript bench/selection-outer.R
#
# QUILL_BENCH_WORKERS (default 6) sets how many sets x repeats run at once,
# each on 2 threads; QUILL_OUTER_SETS picks sets (default sonar, colon,
# prostate: the gene sets leukemia, srbct and lymphoma have held-out errors
# of 0 or one sample for every method).
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/quality-sets.R")
repeats <- as.integer(Sys.getenv("QUILL_OUTER_REPEATS", "4"))
workers <- as.integer(Sys.getenv("QUILL_BENCH_WORKERS", "6"))
sets <- strsplit(Sys.getenv("QUILL_OUTER_SETS", "sonar,colon,prostate"),
                 ",")[[1L]]
haveBoruta <- requireNamespace("Boruta", quietly = TRUE)

heldOutError <- function(d, selected, train, test) {
    if (!length(selected))
        return(mean(d$y[test] != names(which.max(table(d$y[train])))))
    set.seed(7)
    forest <- ranger::ranger(x = d$x[train, selected, drop = FALSE],
                             y = d$y[train], num.trees = 500, num.threads = 2)
    mean(predict(forest, d$x[test, selected, drop = FALSE])$predictions !=
         d$y[test])
}

outerRun <- function(name, rep) {
    future::plan(future::sequential)
    options(quill.threads = 2L)
    d <- loadRealSet(name)
    set.seed(rep)
    fold <- stratifiedFolds(d$y, 5L)
    rows <- list()
    for (f in 1:5) {
        train <- fold != f
        test <- fold == f
        select <- function(...) {
            set.seed(100L * rep + f)
            suppressWarnings(select_variables(d$x[train, ], d$y[train], ...,
                                              verbose = FALSE,
                                              keep_forest = FALSE))$selected
        }
        chosen <- list(quill = select(), quill_unconfirmed = select(confirm = FALSE))
        if (haveBoruta) {
            set.seed(100L * rep + f)
            chosen$boruta <- Boruta::getSelectedAttributes(
                Boruta::Boruta(d$x[train, ], d$y[train], num.threads = 2))
        }
        for (m in names(chosen))
            rows[[length(rows) + 1L]] <- data.frame(
                set = name, rep = rep, fold = f, method = m,
                selected = length(chosen[[m]]),
                error = heldOutError(d, chosen[[m]], train, test))
    }
    do.call(rbind, rows)
}

jobs <- expand.grid(set = sets, rep = seq_len(repeats),
                    stringsAsFactors = FALSE)
jobs <- jobs[vapply(jobs$set, realSetAvailable, TRUE), ]
cl <- parallel::makeCluster(workers)
invisible(parallel::clusterEvalQ(cl, {
    suppressPackageStartupMessages({ library(quill); library(future) })
    source("bench/lib/quality-sets.R")
    NULL
}))
parallel::clusterExport(cl, c("outerRun", "heldOutError", "haveBoruta"))
all <- do.call(rbind, parallel::clusterMap(cl, outerRun, jobs$set, jobs$rep))
parallel::stopCluster(cl)

cat(sprintf("%d repeats of 5 stratified outer folds; a ranger forest of 500 trees on the selection\n\n",
            repeats))
cat("| set | method | selected | held-out error | minus quill_unconfirmed (se) |\n")
cat("| --- | --- | --- | --- | --- |\n")
for (name in unique(all$set)) {
    one <- all[all$set == name, ]
    base <- one[one$method == "quill_unconfirmed", ]
    base <- base[order(base$rep, base$fold), ]
    for (m in unique(one$method)) {
        r <- one[one$method == m, ]
        r <- r[order(r$rep, r$fold), ]
        diff <- r$error - base$error
        cat(sprintf("| %s | %s | %.1f | %.3f | %+.3f (%.3f) |\n", name, m,
                    mean(r$selected), mean(r$error), mean(diff),
                    stats::sd(diff) / sqrt(length(diff))))
    }
}
