# The ranking methods the quality benchmark compares. A method turns data
# (samples in rows) into a ranking, the variable names best first, on a
# given thread count. quill's variants are nothing but argument lists of
# learn_weights(): adding one is adding an entry to quillVariants().

# ranger at its defaults (500 trees, mtry = floor(sqrt(V))), impurity
# importance.
rangerScore <- function(x, y, threads)
    ranger::ranger(x = x, y = y, importance = "impurity",
                   num.threads = threads, verbose = FALSE)$variable.importance

# randomForest has no threads; it always runs on one.
randomForestScore <- function(x, y, threads)
    randomForest::randomForest(x, y)$importance[, "MeanDecreaseGini"]

# The variant's arguments of learn_weights() for data with V variables and n
# samples: `settings` is a list, or a function of (V, n) giving one.
variantArgs <- function(settings, V, n)
    if (is.function(settings)) settings(V, n) else settings

# Every argument name learn_weights() takes: its own and those it passes on
# to the function that reads the settings.
quillArgumentNames <- function() {
    ns <- asNamespace("quill")
    method <- utils::getS3method("learn_weights", "default", envir = ns)
    known <- names(formals(method))
    if (exists("learnWeightsFit", envir = ns, inherits = FALSE))
        known <- c(known, names(formals(get("learnWeightsFit", envir = ns))))
    setdiff(known, "...")
}

# The quill variants: name = the settings given to learn_weights() on top of
# `threads` and `verbose = FALSE` (a function of V and n where they depend
# on the size, giving NULL where the variant is not run). A variant naming
# an argument this build of quill lacks is skipped, so that the list can
# lead the package. The scores: "weights" (the learned weights, no screen),
# "gini" (Gini decrease per listing in the zoom run) and "error" (mean error
# of a variable's trees); the screen (screen_listings one-variable trees
# per variable) runs on more variables than zoom_size and keeps that many
# for the zoom run.
quillVariants <- function() list(
    quill_defaults = list(),
    quill_weights = list(score = "weights"),
    quill_gini = list(score = "gini"),
    quill_error = list(score = "error"),
    quill_gini_wide_screen = wideScreen("gini", previousGini),
    quill_error_wide_screen = wideScreen("error"),
    quill_gini_zoom_2000 = zoomTrees("gini", 10L, 20, zoom = 2000L),
    quill_error_zoom_2000 = list(score = "error", zoom_size = 2000L),
    quill_error_k2 = list(score = "error", vars_per_tree = 2L),
    quill_gini_zoom_1000 = zoomTrees("gini", 10L, 20, zoom = 1000L),
    quill_gini_zoom_2000_screen_10 = zoomTrees("gini", 10L, 20, zoom = 2000L,
                                               more = list(screen_listings = 10L)),
    quill_gini_zoom_2000_k20 = zoomTrees("gini", 20L, 20, zoom = 2000L),
    quill_gini_previous = zoomTrees("gini", 10L, 20),
    quill_gini_k20_t10 = zoomTrees("gini", 20L, 10),
    quill_gini_k15_t13 = zoomTrees("gini", 15L, 13),
    quill_gini_k20_t5 = zoomTrees("gini", 20L, 5),
    quill_gini_k10_t10 = zoomTrees("gini", 10L, 10),
    quill_error_k20_t10 = zoomTrees("error", 20L, 10),
    quill_error_k20_t5 = zoomTrees("error", 20L, 5),
    quill_error_k15_t13 = zoomTrees("error", 15L, 13),
    quill_error_k30_t7 = zoomTrees("error", 30L, 7),
    quill_error_k5_t40 = zoomTrees("error", 5L, 40),
    quill_error_k10_t30 = zoomTrees("error", 10L, 30),
    quill_error_k20_t20 = zoomTrees("error", 20L, 20),
    quill_gini_k20_t10_zoom_1000 = zoomTrees("gini", 20L, 10, zoom = 1000L),
    quill_gini_k20_t10_zoom_2000 = zoomTrees("gini", 20L, 10, zoom = 2000L),
    quill_gini_k20_t15_zoom_2000 = zoomTrees("gini", 20L, 15, zoom = 2000L),
    quill_gini_k20_t20 = zoomTrees("gini", 20L, 20),
    quill_gini_k20_t10_no_screen = zoomTrees("gini", 20L, 10, zoom = 0L,
                                             more = list(screen_listings = 0L)),
    quill_gini_k20_t10_zoom_2000_screen_10 = zoomTrees("gini", 20L, 10, zoom = 2000L,
                                                       more = list(screen_listings = 10L)),
    quill_blend = blendScores(zoomTrees("gini", 10L, 20)),
    quill_blend_zoom_2000 = blendScores(zoomTrees("gini", 10L, 20, zoom = 2000L)),
    # defaults by class count and balance (bench/DEFAULTS.md, "Classes")
    quill_prior_balanced = list(class_prior = "balanced"),
    quill_prior_frequency = list(class_prior = "frequency"),
    quill_zoom_error = list(score = "error"),
    quill_zoom_3split = list(node_capacity = 7L),
    quill_zoom_3split_balanced = list(node_capacity = 7L, class_prior = "balanced"),
    quill_zoom_error_balanced = list(score = "error", class_prior = "balanced"),
    quill_zoom_grown_error = structure(function(V, n) list(score = "error",
                                                           node_capacity = 2L * n - 1L),
                                       about = 'score = "error", node_capacity = 2 n - 1'),
    quill_zoom_grown_gini = structure(function(V, n) list(node_capacity = 2L * n - 1L),
                                      about = "node_capacity = 2 n - 1"),
    quill_blend_defaults = blendScores(list()),
    quill_blend_balanced = blendScores(list(class_prior = "balanced")),
    quill_zoom_weighted_error_balanced = list(score = "error", class_weighted = TRUE,
                                              class_prior = "balanced"))

# The variants of the Gini score measured before its zoom became twenty
# variables per tree in half the trees (bench/history/defaults-search-2026.md)
# name their list length and trees, so that their rows keep meaning what
# they measured: 10 per tree, 20 round(100 u^(1/4)) trees (13,380 on 2,000).
previousGini <- list(vars_per_tree = 10L, trees = 13380L)

# A larger screen on very wide data: twice the listings, four times the
# zoom; not run below V = 50,000, where it would repeat the plain score.
wideScreen <- function(score, more = list(), from = 50000) {
    force(score); force(more)
    structure(function(V, n) if (V >= from) c(list(score = score,
                                                   screen_listings = 10L,
                                                   zoom_size = 2000L), more)
                             else NULL,
              about = sprintf(paste('score = "%s", screen_listings = 10,',
                                    'zoom_size = 2000; only from V = %s on'),
                              score, format(from, big.mark = ",")))
}

# The zoom run with k variables per tree and `per` times round(100 u^(1/4))
# trees, u the variables it runs on (the zoom size when the screen runs,
# else V): the default grows 20 times that many with 10 per tree, so k = 20
# with per = 10 keeps the listings per variable and the split-search work
# while each split is a contest of 20.
# A zoom of NULL is the size the error score keeps (500, 2,000 from
# 50,000 variables on), given to learn_weights() explicitly; a zoom of 0
# means no screen (zoom on all V); `more` adds other settings.
zoomTrees <- function(score, k, per, zoom = NULL, more = list()) {
    force(score); force(k); force(per); force(zoom); force(more)
    structure(function(V, n) {
        size <- if (is.null(zoom)) (if (V >= 50000) 2000L else 500L) else zoom
        u <- if (size > 0L && V > size) size else V
        c(list(score = score, vars_per_tree = min(k, as.integer(u)),
               trees = as.integer(per * round(100 * u^0.25))),
          if (size > 0L) list(zoom_size = size), more)
    }, about = sprintf(paste0('score = "%s", vars_per_tree = %d, trees = %s * ',
                              'round(100 u^(1/4)) (u: the variables zoomed), ',
                              'zoom_size = %s%s'),
                       score, k, format(per),
                       if (is.null(zoom)) "500 (2,000 from V = 50,000 on)"
                       else if (zoom == 0L) "none"
                       else format(zoom, big.mark = ","),
                       if (length(more)) paste0(", ", describeSettings(more)) else ""))
}

# A score the package does not have, tried from a fit's statistics: the
# variables of the weighting run ordered by the mean of their ranks under
# the Gini score and under the error score, ties by the Gini score; the
# screened-out ones after them in the fit's order. The two scores are the
# package's own (shrunk Gini decrease and error per listing).
blendScores <- function(settings)
    structure(settings, rerank = blendRanking,
              about = paste0(describeSettings(settings), "; ranked by the mean ",
                             "of the Gini and error ranks of the zoomed variables"))

blendRanking <- function(fit) {
    st <- fit$statistics
    zoomed <- st$stage != "screen"
    z <- st[zoomed, , drop = FALSE]
    shrink <- sum(z$gini_sum) / sum(z$listings)
    gini <- (z$gini_sum + shrink) / (z$listings + 1)
    error <- -(z$error_sum + 0.5) / (z$listings + 1)
    blend <- rank(-gini) + rank(-error)
    best <- rownames(st)[zoomed][order(blend, -gini)]
    c(best, setdiff(fit$ranking, best))
}

quillMethod <- function(settings) {
    force(settings)
    rerank <- attr(settings, "rerank")
    if (is.null(rerank)) rerank <- function(fit) fit$ranking
    list(needs = "quill",
         names = function() names(variantArgs(settings, 1e5, 200L)),
         runsAt = function(V, n) !is.null(variantArgs(settings, V, n)),
         rank = function(x, y, threads) {
             args <- c(list(x, y), variantArgs(settings, ncol(x), nrow(x)),
                       list(threads = threads, verbose = FALSE))
             rerank(do.call(quill::learn_weights, args))
         })
}

scoreMethod <- function(needs, score) list(
    needs = needs, names = function() character(),
    runsAt = function(V, n) TRUE,
    rank = function(x, y, threads) {
        s <- score(x, y, threads)[colnames(x)]
        colnames(x)[order(s, decreasing = TRUE)]
    })

# Every method by name: ranger first (the one the others are compared
# with), then quill's variants, then randomForest (slow on wide data, so
# only where asked for).
rankingMethods <- function() c(
    list(ranger = scoreMethod("ranger", rangerScore)),
    lapply(quillVariants(), quillMethod),
    list(randomForest = scoreMethod("randomForest", randomForestScore)))

# The methods `make bench` runs; the other variants of quillVariants() are
# the search around them (bench/history/defaults-search-2026.md) and run
# when named.
benchMethods <- c("ranger", "quill_defaults", "quill_weights", "quill_gini",
                  "quill_error", "quill_gini_wide_screen",
                  "quill_error_wide_screen", "quill_gini_zoom_2000")

# Why a method cannot run here, or "" when it can.
methodMissing <- function(method) {
    if (!requireNamespace(method$needs, quietly = TRUE))
        return(paste("package", method$needs, "not installed"))
    if (method$needs != "quill") return("")
    unknown <- setdiff(method$names(), quillArgumentNames())
    if (length(unknown)) paste("this quill has no argument",
                               paste(unknown, collapse = ", "))
    else ""
}

# One method on one data set from a fixed seed: its ranking and the
# elapsed seconds.
timedRanking <- function(method, x, y, threads, seed) {
    set.seed(seed)
    gc(FALSE)
    seconds <- system.time(ranking <- method$rank(x, y, threads))[["elapsed"]]
    list(ranking = ranking, seconds = seconds)
}

# The settings the earlier search (bench/history/defaults-search-2026.md)
# recommended (and learn_weights() took as its defaults), as a rule of the
# number of variables V and of samples n; bench/search/explore-stages.R
# starts from it.
proposedSettings <- function(V, n) {
    list(trees = as.integer(round(100 * V^0.25)),
         vars_per_tree = 2L, iterations = 200L, check_period = 10L)
}
