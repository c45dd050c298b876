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
# on the size). A variant naming an argument this build of quill lacks is
# skipped, so that the list can lead the package.
quillVariants <- function() list(
    quill_defaults = list(),
    quill_weights = list(score = "weights"),
    quill_gini = list(score = "gini"),
    quill_error = list(score = "error"),
    quill_gini_wide_screen = function(V, n)
        if (V >= 50000) list(score = "gini", screen_listings = 10L,
                             zoom_size = 2000L) else list(score = "gini"),
    quill_error_wide_screen = function(V, n)
        if (V >= 50000) list(score = "error", screen_listings = 10L,
                             zoom_size = 2000L) else list(score = "error"))

quillMethod <- function(settings) {
    force(settings)
    list(needs = "quill",
         names = function() names(variantArgs(settings, 1e5, 200L)),
         rank = function(x, y, threads) {
             args <- c(list(x, y), variantArgs(settings, ncol(x), nrow(x)),
                       list(threads = threads, verbose = FALSE))
             do.call(quill::learn_weights, args)$ranking
         })
}

scoreMethod <- function(needs, score) list(
    needs = needs, names = function() character(),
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

# The settings the earlier search of bench/DEFAULTS.md recommended (and
# learn_weights() took as its defaults), as a rule of the number of
# variables V and of samples n; bench/explore-stages.R starts from it.
proposedSettings <- function(V, n) {
    list(trees = as.integer(round(100 * V^0.25)),
         vars_per_tree = 2L, iterations = 200L, check_period = 10L)
}
