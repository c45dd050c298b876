# Search: which rule makes the small predictive set of select_variables()
# predict as well as Boruta's set in outer cross-validation.  On every
# training part of 2 x 5 stratified outer folds of the real sets the
# selection runs once; the candidate rules are worked out from its result,
# and a ranger forest of 500 trees on each set is scored on the held-out
# part, beside Boruta's set (read from the cache of bench/selection-real.R,
# same folds and seeds).  Prints per set and rule the mean size, the
# held-out error and its difference from Boruta's, fold by fold.
#
#   QUILL_BENCH_CACHE=DIR R_LIBS=LIB:PEERS Rscript bench/search/selection-predictive.R
#
# QUILL_BENCH_THREADS (default 6), QUILL_BENCH_SETS (default all six).
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/selection-common.R")
source("bench/lib/quality-sets.R")
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "6"))
sets <- strsplit(Sys.getenv("QUILL_BENCH_SETS",
                            "sonar,colon,leukemia,srbct,lymphoma,prostate"),
                 ",")[[1L]]
build <- quillBuild()
plan(sequential)
options(quill.threads = threads)

## The rules, each a function of the selection's result.
oneSe <- function(cv) {
    low <- which(cv$error <= min(cv$error) + 1e-12)[1L]
    cv$top_count[which(cv$error <= cv$error[low] + cv$se[low] + 1e-12)[1L]]
}
rules <- list(
    `leaders, one se` = function(sel) sel$predictive$variables,
    `leaders, lowest error` = function(sel) {
        p <- sel$predictive
        if (is.null(p)) return(character())
        cv <- p$cv_error
        p$leaders[seq_len(cv$top_count[which.min(cv$error)])]
    },
    `leaders, one se of at least one sample` = function(sel) {
        p <- sel$predictive
        if (is.null(p)) return(character())
        cv <- p$cv_error
        low <- which(cv$error <= min(cv$error) + 1e-12)[1L]
        room <- max(cv$se[low], 1 / sel$dims[["samples"]])
        p$leaders[seq_len(cv$top_count[which(cv$error <= cv$error[low] +
                                             room + 1e-12)[1L]])]
    },
    `leaders, all` = function(sel) sel$predictive$leaders,
    `ranking, the folds' one-se count` = function(sel) {
        if (!length(sel$selected)) return(character())
        utils::head(sel$ranking, sel$top_count[["one_se"]])
    },
    `selected in the ranking's order, the folds' one-se count` = function(sel) {
        if (!length(sel$selected)) return(character())
        utils::head(sel$ranking[sel$ranking %in% sel$selected],
                    sel$top_count[["one_se"]])
    },
    `selected in the ranking's order, the folds' lowest count` = function(sel) {
        if (!length(sel$selected)) return(character())
        utils::head(sel$ranking[sel$ranking %in% sel$selected],
                    sel$top_count[["min"]])
    },
    `all selected` = function(sel) sel$selected)

heldOut <- function(d, s, train, test) {
    if (!length(s))
        return(mean(d$y[test] != names(which.max(table(d$y[train])))))
    set.seed(7)
    rf <- ranger::ranger(x = d$x[train, s, drop = FALSE], y = d$y[train],
                         num.trees = 500, num.threads = threads)
    mean(predict(rf, d$x[test, s, drop = FALSE])$predictions != d$y[test])
}

rows <- list()
for (name in sets) {
    if (!realSetAvailable(name)) next
    d <- loadRealSet(name)
    for (rep in 1:2) {
        set.seed(rep)
        fold <- stratifiedFolds(d$y, 5L)
        for (f in 1:5) {
            train <- which(fold != f)
            test <- which(fold == f)
            label <- sprintf("%s-outer-%d-%d", name, rep, f)
            sel <- cached(sprintf("search-predictive-%s-%s", build, label),
                          function() {
                set.seed(100L * rep + f)
                s <- suppressMessages(suppressWarnings(select_variables(
                    d$x[train, ], d$y[train], keep_forest = FALSE,
                    verbose = FALSE)))
                s$weights <- NULL
                s$fold_ranking <- NULL
                s
            })
            boruta <- cached(sprintf("real-boruta-%s-t%d", label, threads),
                             function() runBoruta(d$x[train, ], d$y[train],
                                                  100L * rep + f, threads))
            picked <- c(lapply(rules, function(r) r(sel)),
                        list(Boruta = boruta$selected))
            for (m in names(picked))
                rows[[length(rows) + 1L]] <- data.frame(
                    set = name, rep = rep, fold = f, rule = m,
                    size = length(picked[[m]]),
                    error = heldOut(d, picked[[m]], train, test))
        }
    }
    say(sprintf("  %s done", name))
}
all <- do.call(rbind, rows)
cat("| set | rule | size | held-out error | minus Boruta |\n")
cat("| --- | --- | --- | --- | --- |\n")
for (name in unique(all$set)) {
    one <- all[all$set == name, ]
    base <- one[one$rule == "Boruta", ]
    for (m in unique(one$rule)) {
        r <- one[one$rule == m, ]
        diff <- r$error - base$error
        cat(sprintf("| %s | %s | %.1f | %.3f | %+.3f ± %.3f |\n", name, m,
                    mean(r$size), mean(r$error), mean(diff),
                    stats::sd(diff) / sqrt(length(diff))))
    }
}
