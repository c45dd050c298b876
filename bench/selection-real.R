# The selection on the real sets (bench/lib/quality-sets.R) against Boruta and
# VSURF: how well the selected sets predict, and how stable they are.
#
# - Outer cross-validation, 2 repeats of 5 stratified folds: on every
#   training part each method selects anew, a ranger forest of 500 trees
#   on the selected variables is scored on the held-out part (nothing
#   selected: the most frequent class is predicted).  Per set and method:
#   the mean number selected, the held-out error, and its difference from
#   Boruta's fold by fold (mean and standard error).
# - Stability: the mean pairwise Jaccard index of the sets selected on ten
#   stratified 80 % subsamples, and of those selected on all samples with
#   ten seeds.
#
# Methods: quill's all-relevant set and its small predictive set, Boruta's
# confirmed variables, VSURF's interpretation and prediction sets (on the
# sets QUILL_BENCH_VSURF names, default sonar and colon: on the others one
# run takes many minutes).
#
#   QUILL_BENCH_CACHE=DIR R_LIBS=LIB:PEERS Rscript bench/selection-real.R
#
# QUILL_BENCH_THREADS (default 6) threads for every run, one run at a
# time; QUILL_BENCH_SETS picks sets (default all six); QUILL_BENCH_METHODS
# any of quill, boruta, vsurf, prototype (bench/search/selection-prototype.R;
# default quill, boruta, vsurf); QUILL_BENCH_PARTS any of
# outer, subsamples, seeds (default all).  The peers' runs do not depend
# on quill: with a cache they are computed once.
suppressPackageStartupMessages({
    library(quill)
    library(future)
})
source("bench/lib/selection-common.R")
source("bench/lib/quality-sets.R")
source("bench/lib/quality-report.R")
threads <- as.integer(Sys.getenv("QUILL_BENCH_THREADS", "6"))
envList <- function(name, default)
    strsplit(Sys.getenv(name, default), ",")[[1L]]
sets <- envList("QUILL_BENCH_SETS",
                "sonar,colon,leukemia,srbct,lymphoma,prostate")
methods <- envList("QUILL_BENCH_METHODS", "quill,boruta,vsurf")
if ("prototype" %in% methods) {
    source("bench/search/selection-prototype.R")
    protoLabel <- substr(unname(tools::md5sum("bench/search/selection-prototype.R")),
                         1L, 8L)
}
parts <- envList("QUILL_BENCH_PARTS", "outer,subsamples,seeds")
vsurfSets <- envList("QUILL_BENCH_VSURF", "sonar,colon")
build <- quillBuild()
plan(sequential)
options(quill.threads = threads)

## The sets of every method on (x, y) with `seed`, by name.  quill's small
## set is its predictive set; builds without one give the most frequent
## variables of the one-standard-error count instead.
selectAll <- function(name, x, y, seed, label) {
    out <- list()
    if ("quill" %in% methods) {
        q <- cached(sprintf("real-quill-%s-%s", build, label), function() {
            set.seed(seed)
            t <- system.time(sel <- suppressMessages(suppressWarnings(
                select_variables(x, y, keep_forest = FALSE,
                                 verbose = FALSE))))[["elapsed"]]
            small <- if (!is.null(sel$predictive)) sel$predictive$variables
                     else if (length(sel$selected))
                         names(sel$frequency)[seq_len(sel$top_count[["one_se"]])]
                     else character()
            list(all = sel$selected, small = small, seconds = t)
        })
        out$quill <- q$all
        out$`quill predictive` <- q$small
    }
    if ("prototype" %in% methods) {
        r <- cached(sprintf("real-proto-%s-%s-%s", build, protoLabel, label),
                    function() protoSelect(x, y, seed, threads))
        out$prototype <- r$selected
        out$`prototype predictive` <- r$predictive
    }
    if ("boruta" %in% methods)
        out$Boruta <- cached(sprintf("real-boruta-%s-t%d", label, threads),
                             function() runBoruta(x, y, seed, threads))$selected
    if ("vsurf" %in% methods && name %in% vsurfSets) {
        v <- cached(sprintf("real-vsurf-%s-t%d", label, threads),
                    function() runVsurf(x, y, seed, threads))
        if (!is.null(v)) {
            out$`VSURF interpretation` <- v$interp
            out$`VSURF prediction` <- v$pred
        }
    }
    out
}

heldOutError <- function(x, y, selected, train, test) {
    if (!length(selected))
        return(mean(y[test] != names(which.max(table(y[train])))))
    set.seed(7)
    forest <- ranger::ranger(x = x[train, selected, drop = FALSE],
                             y = y[train], num.trees = 500,
                             num.threads = threads)
    mean(predict(forest, x[test, selected, drop = FALSE])$predictions !=
         y[test])
}

## Ten stratified subsamples of 80 % of the samples.
subsamples <- function(y, count = 10L, share = 0.8) {
    set.seed(2029)
    lapply(seq_len(count), function(i) sort(unlist(lapply(
        split(seq_along(y), y),
        function(k) k[sample.int(length(k), round(share * length(k)))]))))
}

outerRows <- list()
stabilityRows <- list()
say(sprintf("# real sets: quill %s (build %s), Boruta %s, VSURF %s; %d threads per run, one run at a time; R %s, %d cores (shared)",
            packageVersion("quill"), build,
            if (requireNamespace("Boruta", quietly = TRUE))
                packageVersion("Boruta") else "-",
            if (requireNamespace("VSURF", quietly = TRUE))
                packageVersion("VSURF") else "-",
            threads, getRversion(), parallel::detectCores()))
for (name in sets) {
    if (!realSetAvailable(name)) next
    d <- loadRealSet(name)
    if ("outer" %in% parts) for (rep in 1:2) {
        set.seed(rep)
        fold <- stratifiedFolds(d$y, 5L)
        for (f in 1:5) {
            train <- which(fold != f)
            test <- which(fold == f)
            chosen <- selectAll(name, d$x[train, ], d$y[train], 100L * rep + f,
                                sprintf("%s-outer-%d-%d", name, rep, f))
            for (m in names(chosen))
                outerRows[[length(outerRows) + 1L]] <- data.frame(
                    set = name, rep = rep, fold = f, method = m,
                    selected = length(chosen[[m]]),
                    error = heldOutError(d$x, d$y, chosen[[m]], train, test))
            say(sprintf("  %s outer %d.%d: %s", name, rep, f,
                        paste(sprintf("%s %d", names(chosen),
                                      lengths(chosen)), collapse = ", ")))
        }
    }
    runs <- list()
    if ("subsamples" %in% parts) {
        sub <- subsamples(d$y)
        runs$subsamples <- lapply(seq_along(sub), function(i)
            selectAll(name, d$x[sub[[i]], ], d$y[sub[[i]]], 500L + i,
                      sprintf("%s-sub-%d", name, i)))
    }
    if ("seeds" %in% parts)
        runs$seeds <- lapply(1:10, function(s)
            selectAll(name, d$x, d$y, s, sprintf("%s-seed-%d", name, s)))
    for (kind in names(runs)) for (m in names(runs[[kind]][[1L]])) {
        picked <- lapply(runs[[kind]], `[[`, m)
        stabilityRows[[length(stabilityRows) + 1L]] <- data.frame(
            set = name, kind = kind, method = m,
            size = mean(lengths(picked)), jaccard = meanJaccard(picked))
    }
    say(sprintf("  %s: stability done", name))
}

if (length(outerRows)) {
    all <- do.call(rbind, outerRows)
    cat("\n## Real sets: outer cross-validation (2 x 5 folds)\n\n")
    cat("A ranger forest of 500 trees on the selection of each training",
        "part, scored on its held-out part; minus Boruta: fold by fold,",
        "mean ± standard error.\n\n")
    cat("| set | method | selected | held-out error | minus Boruta |\n")
    cat("| --- | --- | --- | --- | --- |\n")
    for (name in unique(all$set)) {
        one <- all[all$set == name, ]
        base <- one[one$method == "Boruta", ]
        base <- base[order(base$rep, base$fold), ]
        for (m in unique(one$method)) {
            r <- one[one$method == m, ]
            r <- r[order(r$rep, r$fold), ]
            diff <- if (nrow(base) == nrow(r)) meanSe(r$error - base$error,
                                                      3L, signed = TRUE)
                    else ""
            cat(sprintf("| %s | %s | %.1f | %.3f | %s |\n", name, m,
                        mean(r$selected), mean(r$error), diff))
        }
    }
}
if (length(stabilityRows)) {
    st <- do.call(rbind, stabilityRows)
    cat("\n## Real sets: stability (mean pairwise Jaccard index)\n\n")
    cat("subsamples: ten stratified 80 % subsamples; seeds: ten seeds on",
        "all samples.  size: the mean number selected.\n\n")
    wide <- reshape(st, idvar = c("set", "method"), timevar = "kind",
                    direction = "wide")
    wide[] <- lapply(wide, function(col)
        if (is.numeric(col)) round(col, 2) else col)
    writeLines(markdownTable(wide))
}
