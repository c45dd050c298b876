# The three parts of the ranking-quality benchmark: runs on simulated data,
# the cross-validated Sonar errors, and the Markdown section built from them.

say <- function(...) { cat(..., "\n", sep = ""); utils::flush.console() }

# Every method on every cell and seed; one row per run with the counts of
# informative variables found (all kinds, then each kind) and the seconds.
rankingRuns <- function(methods, threads, cells, seeds, seedsFor, makeData) {
    rows <- list()
    for (i in seq_len(nrow(cells))) {
        cell <- cells[i, ]
        for (seed in seeds) {
            d <- makeData(cell, seed)
            for (m in names(methods)) {
                if (!seed %in% seedsFor(m, cell$V)) next
                run <- timedScore(methods[[m]], d$x, d$y, threads, seed)
                rows[[length(rows) + 1L]] <- data.frame(
                    V = cell$V, n = cell$n, method = m, seed = seed,
                    t(rankHits(run$score, d$kinds)), seconds = run$seconds)
            }
            say(sprintf("  V = %d, n = %d, seed %d done", cell$V, cell$n, seed))
        }
    }
    do.call(rbind, rows)
}

# Mean and spread over the seeds per cell and method.
runTable <- function(rows, kinds) {
    groups <- split(rows, list(rows$method, rows$n, rows$V), drop = TRUE)
    out <- do.call(rbind, lapply(groups, function(g) {
        counts <- lapply(stats::setNames(kinds, kinds), function(k) meanSd(g[[k]]))
        data.frame(V = g$V[[1L]], n = g$n[[1L]], method = g$method[[1L]],
                   counts, `min–max` = minMax(g$all),
                   seconds = meanSd(g$seconds, 2), seeds = nrow(g),
                   check.names = FALSE)
    }))
    order <- match(out$method, c("quill_defaults", "quill_proposed", "ranger",
                                 "randomForest"))
    out[order(out$V, out$n, order), , drop = FALSE]
}

# The forest that measures every ranking on the Sonar folds: randomForest
# at its defaults, or ranger when randomForest is missing.
evaluationForest <- function() {
    if (requireNamespace("randomForest", quietly = TRUE))
        return(list(name = "randomForest (500 trees, default mtry)",
                    error = function(x, y, xt, yt) mean(stats::predict(
                        randomForest::randomForest(x, y), xt) != yt)))
    list(name = "ranger (500 trees, default mtry, 1 thread)",
         error = function(x, y, xt, yt) mean(stats::predict(
             ranger::ranger(x = x, y = y, num.threads = 1L), xt)$predictions != yt))
}

# Five-fold cross-validated error of the forest grown on each method's top
# 10 and top 50 variables (and on all of them), the ranking learned on the
# training folds only; one row per repeat, method and variable count.
sonarErrors <- function(methods, threads, repeats, tops = c(10L, 50L)) {
    data("Sonar", package = "mlbench", envir = environment())
    x <- as.matrix(Sonar[, -61L])
    y <- Sonar$Class
    forest <- evaluationForest()
    rows <- list()
    for (r in repeats) {
        set.seed(r)
        # Stratified folds: each class dealt out over the five in turn.
        fold <- integer(nrow(x))
        for (k in levels(y)) {
            members <- which(y == k)
            fold[members] <- sample(rep_len(1:5, length(members)))
        }
        wrong <- list()
        seconds <- list()
        for (f in 1:5) {
            train <- fold != f
            ranked <- lapply(methods, function(m) {
                run <- timedScore(m, x[train, ], y[train], threads, 100L * r + f)
                list(order = names(run$score)[order(run$score, decreasing = TRUE)],
                     seconds = run$seconds)
            })
            ranked$all_variables <- list(order = colnames(x), seconds = NA_real_)
            for (m in names(ranked)) {
                counts <- if (m == "all_variables") ncol(x) else tops
                for (top in counts) {
                    vars <- ranked[[m]]$order[seq_len(top)]
                    set.seed(1000L * r + f)
                    e <- forest$error(x[train, vars, drop = FALSE], y[train],
                                      x[!train, vars, drop = FALSE], y[!train])
                    key <- paste(m, top)
                    wrong[[key]] <- c(wrong[[key]], e * sum(!train))
                }
                seconds[[m]] <- c(seconds[[m]], ranked[[m]]$seconds)
            }
        }
        for (key in names(wrong)) {
            parts <- strsplit(key, " ")[[1L]]
            rows[[length(rows) + 1L]] <- data.frame(
                method = parts[[1L]], top = as.integer(parts[[2L]]), repeat_ = r,
                error = sum(wrong[[key]]) / nrow(x),
                seconds = sum(seconds[[parts[[1L]]]]))
        }
        say(sprintf("  Sonar repeat %d done", r))
    }
    structure(do.call(rbind, rows), forest = forest$name)
}

sonarTable <- function(rows) {
    groups <- split(rows, list(rows$top, rows$method), drop = TRUE)
    out <- do.call(rbind, lapply(groups, function(g) data.frame(
        method = g$method[[1L]], variables = g$top[[1L]],
        cv_error = meanSd(g$error, 3), `min–max` = minMax(g$error, 3),
        `ranking seconds (5 folds)` = meanSd(g$seconds, 2), repeats = nrow(g),
        check.names = FALSE)))
    out[order(out$variables, out$method), , drop = FALSE]
}

qualitySection <- function(easy, hard, sonar, threads, quick, minutes) {
    proposed <- proposedSettings(10000L, 200L)
    c("## Ranking quality (bench/quality.R)", "",
      sprintf(paste("Made on %s UTC%s; %d thread(s) for every method (ranger num.threads;",
                    "randomForest always runs on one). Figures: mean ± sd over the seeds,",
                    "min–max of the count; seconds from the data to a ranking."),
              format(Sys.time(), "%Y-%m-%d %H:%M", tz = "UTC"),
              if (quick) ", QUICK sizes" else "", threads), "",
      paste("quill_defaults: `learn_weights()` at its defaults; quill_proposed: the rule",
            "of bench/DEFAULTS.md (`proposedSettings()` in bench/quality-methods.R; at",
            sprintf("V = 10,000, n = 200: %s);", paste(names(proposed), proposed,
                                                    sep = " = ", collapse = ", ")),
            "ranger: `importance = \"impurity\"`; randomForest: MeanDecreaseGini; both",
            "otherwise at their defaults."), "",
      "### Simulated data: `simulate_wide()`, 20 informative variables", "",
      paste("Class means -1 and +1 on each informative variable. `all`: informative",
            "variables among the top 20. randomForest at V = 50,000 ran on the first",
            "two seeds only (one to two minutes per fit)."), "",
      markdownTable(runTable(easy, "all")), "",
      "### A harder design: weak shifts, correlated noise, XOR pairs", "",
      paste("`hardDesign()` in bench/quality-data.R: 6 moderate shifts (1 sd), 10 weak",
            "shifts (0.6 sd), 2 XOR pairs (4 variables; the class is the sign of the",
            "product, each alone is independent of it), every other variable in blocks",
            "of 10 with correlation 0.6 (the shifted ones sit in such blocks). `all`:",
            "informative among the top 20; the other columns count each kind among",
            "those top 20 (of 6, 10 and 4)."), "",
      markdownTable(runTable(hard, c("all", "moderate", "weak", "xor"))), "",
      "### Sonar (mlbench): 5-fold cross-validated error on the top variables", "",
      if (is.null(sonar)) "mlbench is not installed: skipped." else c(
          paste("208 samples, 60 variables. Each method ranks the variables on the",
                "training folds only; then", attr(sonar, "forest"), "is grown on",
                "the training folds with that method's top 10 or top 50 variables",
                "and classifies the held-out fold. cv_error: misclassified / 208,",
                "mean ± sd over repeats of the 5-fold split. all_variables: the same",
                "forest on all 60."), "",
          markdownTable(sonarTable(sonar))), "",
      sprintf("Ranking-quality benchmark time: %.1f min.", minutes))
}
