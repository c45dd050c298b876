# The data cells and the settings of each exploration stage, and the runner
# that grows every setting on every cell (one parallel task per data set).

# One setting: a label, learn_weights() arguments, and the value of
# QUILL_MIN_NODE_SCALE (NA: unset) for the temporarily patched build.
setting <- function(label, ..., nodeScale = NA_real_, method = "quill")
    list(label = label, args = list(...), nodeScale = nodeScale,
         method = method)

defaultsSetting <- function() setting("defaults")

# vars_per_tree k, trees T per iteration, I iterations, no early stop.
listSetting <- function(k, T, I, ...)
    setting(sprintf("k=%s T=%d I=%d", k, T, I), trees = T, vars_per_tree = k,
            iterations = I, check_period = 0L, ...)

cellGrid <- function(design = "easy", V, n, effect = 1, seeds = 1:5)
    expand.grid(design = design, V = V, n = n, effect = effect, seed = seeds,
                stringsAsFactors = FALSE)

explorationStages <- function() list(
    # Variables per tree x trees per iteration x iterations, at fixed V.
    grid = list(
        cells = cellGrid(V = c(10000, 1000, 100), n = c(200, 100)),
        settings = function(cell) c(
            list(defaultsSetting(),
                 setting("defaults, no stop", check_period = 0L)),
            unlist(lapply(c(1, 2, 3, 5), function(k)
                unlist(lapply(c(300, 1000, 3000, 10000), function(T)
                    lapply(c(20, 50, 100)[c(20, 50, 100) * T <= 3e5],
                           function(I) listSetting(k, T, I))),
                    recursive = FALSE)), recursive = FALSE))),
    # Trees per iteration as c * sqrt(V), with one or two variables per
    # tree, x iterations; at most 600,000 trees per run.
    scale = list(
        cells = cellGrid(V = c(50000, 10000, 1000, 100), n = c(200, 100)),
        settings = function(cell) unlist(lapply(c(1, 2), function(k)
            unlist(lapply(c(10, 20, 40, 80), function(c) {
                T <- as.integer(round(c * sqrt(cell$V)))
                keep <- c(25, 50, 100)[c(25, 50, 100) * T <= 6e5]
                lapply(keep, function(I) {
                    s <- listSetting(k, T, I)
                    s$label <- sprintf("k=%d T=%d*sqrt(V) I=%d", k, c, I)
                    s
                })
            }), recursive = FALSE)), recursive = FALSE)),
    # Long runs of modest iterations: trees x iterations, wide data.
    iterations = list(
        cells = cellGrid(V = c(50000, 10000, 1000), n = c(200, 100)),
        settings = function(cell) unlist(lapply(c(1, 2), function(k)
            unlist(lapply(c(500, 1000, 2000), function(T)
                lapply(c(100, 200, 400)[c(100, 200, 400) * T <= 8e5],
                       function(I) listSetting(k, T, I))),
                recursive = FALSE)), recursive = FALSE)),
    # Only XOR pairs (2 pairs, no shifts, no correlation): do the four
    # pair variables rank at the top?
    xor = list(
        cells = cellGrid(design = "xor", V = c(100, 20), n = c(500, 200)),
        settings = function(cell) list(
            defaultsSetting(),
            do.call(setting, c(list("proposed"), proposedSettings(cell$V, cell$n))),
            listSetting(5, 1000, 100),
            setting("every variable in every tree, T=1000 I=100", trees = 1000L,
                    vars_per_tree = as.integer(cell$V), iterations = 100L,
                    check_period = 0L),
            setting("ranger", method = "ranger"))),
    # Weak shifts (class means -0.5 and +0.5): which settings find them.
    weak = list(
        cells = cellGrid(V = c(10000, 1000), n = c(200, 100), effect = 0.5),
        settings = function(cell) c(
            list(do.call(setting, c(list("proposed"), proposedSettings(cell$V, cell$n)))),
            unlist(lapply(c(1, 2), function(k)
                unlist(lapply(c(300, 1000, 3000), function(T)
                    lapply(c(100, 200, 400)[c(100, 200, 400) * T <= 6e5],
                           function(I) listSetting(k, T, I))),
                    recursive = FALSE)), recursive = FALSE))),
    # The recommended rule on data sets the search never saw (seeds 6-10).
    holdout = list(
        cells = rbind(cellGrid(V = c(50000, 10000, 1000, 100), n = c(200, 100), seeds = 6:10),
                      cellGrid(V = c(10000, 1000), n = 200, effect = 0.5, seeds = 6:10)),
        settings = function(cell) list(
            defaultsSetting(),
            do.call(setting, c(list("proposed"), proposedSettings(cell$V, cell$n))),
            setting("ranger", method = "ranger"))),
    # Candidate rules (and ranger at the same cells) across V, n and effect.
    rules = list(
        cells = rbind(cellGrid(V = c(50000, 10000, 1000, 100), n = c(500, 200, 100, 50)),
                      cellGrid(V = c(10000, 1000), n = c(200, 100), effect = 0.5)),
        settings = function(cell) c(
            list(defaultsSetting(), setting("ranger", method = "ranger")),
            lapply(candidateRules(), function(rule)
                do.call(setting, c(list(rule$label), rule$settings(cell$V, cell$n)))))),
    # Early stop: check period x top count, on the proposed rule.
    stop = list(
        cells = cellGrid(V = c(10000, 1000, 100), n = c(200, 100)),
        settings = function(cell) {
            base <- proposedSettings(cell$V, cell$n)
            c(list(do.call(setting, c(list("no stop"), base))),
              unlist(lapply(c(5, 10, 25), function(period)
                  lapply(c(10, 20, 50), function(top) {
                      s <- base
                      s$check_period <- period
                      s$top_count <- min(top, cell$V)
                      s$iterations <- 200L
                      do.call(setting, c(list(sprintf("check %d, top %d", period, top)), s))
                  })), recursive = FALSE))
        }),
    # Smallest node that may be split, as a multiple of today's
    # floor(smallest bootstrap class total); needs the patched build.
    nodes = list(
        cells = cellGrid(V = c(10000, 1000, 100), n = c(200, 100)),
        settings = function(cell) unlist(lapply(c(1, 0.5, 0.25, 0.1, 0), function(f) list(
            do.call(setting, c(list(sprintf("proposed, node scale %s", f)),
                               proposedSettings(cell$V, cell$n), nodeScale = f)),
            setting(sprintf("defaults, node scale %s", f), nodeScale = f))),
            recursive = FALSE)),
    # What the method cannot see: the harder design, kinds counted apart.
    joint = list(
        cells = cellGrid(design = "hard", V = c(1000, 100), n = c(200, 500)),
        settings = function(cell) list(
            defaultsSetting(),
            do.call(setting, c(list("proposed"), proposedSettings(cell$V, cell$n))),
            listSetting(3, 1000, 100), listSetting(5, 1000, 100),
            setting("ranger", method = "ranger")))
)

# Rules that scale the settings with V (and n); `proposed` is the one that
# bench/lib/quality-methods.R carries.
candidateRules <- function() list(
    list(label = "k=2 T=1000 I=50", settings = function(V, n)
        list(trees = 1000L, vars_per_tree = 2L, iterations = 50L, check_period = 0L)),
    list(label = "k=2 T=100*V^(1/4) I=100", settings = function(V, n)
        modifyList(proposedSettings(V, n), list(iterations = 100L))),
    list(label = "k=1 T=100*V^(1/4) I=200", settings = function(V, n)
        modifyList(proposedSettings(V, n), list(vars_per_tree = 1L))),
    list(label = "proposed: k=2 T=100*V^(1/4) I=200", settings = proposedSettings))

makeData <- function(cell) {
    switch(cell$design,
           easy = easyDesign(cell$n, cell$V, cell$seed, effect = cell$effect),
           hard = hardDesign(cell$n, cell$V, cell$seed),
           xor = hardDesign(cell$n, cell$V, cell$seed, moderate = 0L, weak = 0L,
                            blockCorrelation = 0))
}

runSetting <- function(s, d, seed) {
    if (is.na(s$nodeScale)) Sys.unsetenv("QUILL_MIN_NODE_SCALE")
    else Sys.setenv(QUILL_MIN_NODE_SCALE = s$nodeScale)
    set.seed(seed + 1000L)
    iterations <- NA_integer_
    seconds <- system.time({
        score <- if (s$method == "ranger") rangerScore(d$x, d$y, 1L) else {
            fit <- do.call(quill::learn_weights,
                           c(list(d$x, d$y), s$args, verbose = FALSE))
            iterations <- fit$iterations_run
            fit$weights
        }
    })[["elapsed"]]
    hits <- rankHits(stats::setNames(as.double(score[colnames(d$x)]), colnames(d$x)),
                     d$kinds)
    data.frame(setting = s$label, seconds = seconds, iterations_run = iterations,
               t(hits), check.names = FALSE)
}

runStage <- function(plan, cores) {
    cells <- plan$cells
    # Widest first, so the long tasks do not start last.
    cells <- cells[order(-cells$V * cells$n), ]
    # Loaded once here, so that no worker's first ranger call pays for it.
    if (requireNamespace("ranger", quietly = TRUE)) loadNamespace("ranger")
    parts <- parallel::mclapply(seq_len(nrow(cells)), function(i) {
        cell <- cells[i, ]
        d <- makeData(cell)
        runs <- lapply(plan$settings(cell), runSetting, d = d, seed = cell$seed)
        cbind(cell, do.call(rbind, runs), row.names = NULL)
    }, mc.cores = cores, mc.preschedule = FALSE)
    failed <- vapply(parts, inherits, NA, "try-error")
    if (any(failed)) stop("exploration task failed: ", parts[failed][[1L]])
    do.call(rbind, parts)
}
