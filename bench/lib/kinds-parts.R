# The runner of the data-kinds benchmark: every method on every data set,
# one row per method, data set, seed and thread count.

# The data sets of a run: each design at the widths `widthsFor` gives it,
# and each seed.
kindsGrid <- function(designs, widthsFor, seeds)
    do.call(rbind, lapply(names(designs), function(name)
        expand.grid(seed = seeds, V = widthsFor(designs[[name]]),
                    design = name, stringsAsFactors = FALSE)))

# Methods that use one thread whatever they are given run once per data
# set, beside the first thread count of the run, and their rows say so.
singleThreaded <- c("randomForest", "randomForest_roughfix", "univariate")

# The data of a data set are made once and every method ranks them in
# turn, so that the times of one data set come from the same moment of a
# shared machine; each method starts from the data set's seed.
kindsRuns <- function(designs, methods, grid, threads, forestV) {
    rows <- list()
    for (i in seq_len(nrow(grid))) {
        cell <- grid[i, ]
        design <- designs[[cell$design]]
        d <- design$make(design$n, cell$V, cell$seed)
        for (t in threads) for (m in names(methods)) {
            alone <- m %in% singleThreaded
            if ((alone && t != threads[[1L]]) || !methods[[m]]$appliesTo(d$x) ||
                (startsWith(m, "randomForest") && cell$V > forestV)) next
            run <- rankedRun(methods[[m]]$rank, d$x, d$y, t, cell$seed)
            rows[[length(rows) + 1L]] <- kindsRow(cell, design$n, t, m,
                                                  if (alone) 1L else t, run,
                                                  d$kinds)
        }
        say(sprintf("  %s V = %d, seed %d done", cell$design, cell$V, cell$seed))
    }
    do.call(rbind, rows)
}

# One method from the seed: its ranking (NULL when it refused the data),
# the elapsed seconds, and what it said (the error, or its warnings).
rankedRun <- function(rank, x, y, threads, seed) {
    set.seed(seed)
    gc(FALSE)
    said <- character()
    started <- proc.time()[["elapsed"]]
    ranking <- tryCatch(withCallingHandlers(rank(x, y, threads),
                                            warning = function(w) {
                                                said <<- c(said, conditionMessage(w))
                                                invokeRestart("muffleWarning")
                                            }),
                        error = function(e) e)
    seconds <- proc.time()[["elapsed"]] - started
    refused <- inherits(ranking, "error")
    list(ranking = if (!refused) ranking,
         seconds = if (refused) NA_real_ else seconds,
         note = if (refused) conditionMessage(ranking)
                else paste(unique(said), collapse = " | "))
}

kindsRow <- function(cell, n, threads, method, used, run, kinds) {
    informative <- unlist(kinds, use.names = FALSE)
    top <- if (!is.null(run$ranking)) run$ranking[seq_along(informative)]
    hits <- vapply(kinds, function(v) sum(top %in% v), 0)
    data.frame(design = cell$design, V = cell$V, n = n, seed = cell$seed,
               threads = threads, method = method, used_threads = used,
               status = if (is.null(run$ranking)) "refused" else "ok",
               k = length(informative),
               recall = if (is.null(run$ranking)) NA_real_ else sum(hits),
               kinds = if (is.null(run$ranking)) ""
                       else paste(names(hits), hits, sep = "=", collapse = ";"),
               seconds = run$seconds,
               note = substr(gsub("[\r\n]+", " ", run$note), 1L, 300L),
               stringsAsFactors = FALSE)
}
