## Checks of select_variables()'s own settings and of the settings it passes
## through to the weighting runs and the forests.  Everything is checked
## here, in the calling process, so that a typing error stops the call
## before any task is dispatched; only the values whose check needs a
## fold's data (the lists against its variables, the per-class settings
## against its classes) are checked in the tasks, as learn_weights() and
## learn_curves() check them.

## select_variables()'s settings, checked, as its result keeps them.  `a`
## holds its own arguments, `weights` the learn_weights() settings given
## in its dots, `given` the names of the arguments of `a` that the user
## gave (the messages on folds and min_frequency tell them from defaults).
selectionSettings <- function(d, a, weights, given = character()) {
    ## an old name takes the new one here, so that the call warns once and
    ## not in every run that asks for the settings
    weights <- renamedSetting(checkWeightSettings(weights), "top_count",
                              "check_size")
    curves <- checkCurveSettings(a$curve_settings)
    folds <- checkFolds(a$folds, d$y, "folds" %in% given)
    repeats <- checkCount(a$repeats, "repeats", min = 1L)
    counts <- checkTopCounts(a$top_counts, d$p)
    rule <- checkRule(a$rule)
    min_frequency <- checkFrequency(a$min_frequency, "min_frequency")
    shadows <- checkShadows(a$shadows, d$p, d$n)
    if ("min_frequency" %in% given && shadows > 0L)
        warning("min_frequency: not used, since the shadows decide (shadows = ",
                shadows, "); shadows = 0 selects by the frequency",
                call. = FALSE)
    list(folds = folds, repeats = repeats, top_counts = counts, rule = rule,
         min_frequency = min_frequency, shadows = shadows,
         runs = checkCount(a$runs, "runs", min = 1L),
         alpha = checkFrequency(a$alpha, "alpha"),
         adjust = checkAdjust(a$adjust),
         confirm = checkFlag(a$confirm, "confirm"),
         keep_forest = checkFlag(a$keep_forest, "keep_forest"),
         weights = weights, curves = curves)
}

## Set by select_variables() itself in every call it makes.
reservedWeightSettings <- c(
    threads = paste("shares the cores among the tasks (see ?select_variables,",
                    "Threads)"))
reservedCurveSettings <- c("x", "y", "xtest", "ytest", "score", "top_count",
                           "keep_forest", "threads")

checkWeightSettings <- function(settings) {
    nm <- names(settings)
    if (length(settings) && (is.null(nm) || !all(nzchar(nm))))
        argError("...", "every learn_weights() setting must be named")
    known <- names(weightsDefaults)
    free <- setdiff(known, names(reservedWeightSettings))
    for (s in nm) {
        if (s %in% names(reservedWeightSettings))
            argError(s, "is set by select_variables(), which ",
                     reservedWeightSettings[[s]])
        if (!s %in% known) {
            hint <- peerHint(s, free)
            argError(s, "is neither a setting of select_variables() nor ",
                     "one of learn_weights()", if (nzchar(hint)) "; ", hint)
        }
    }
    if (anyDuplicated(nm))
        argError(nm[duplicated(nm)][1L], "is given more than once")
    settings
}

checkCurveSettings <- function(settings) {
    arg <- "curve_settings"
    if (!is.list(settings) || is.object(settings))
        argError(arg, "must be a list of learn_curves() settings")
    nm <- names(settings)
    if (length(settings) && (is.null(nm) || !all(nzchar(nm))))
        argError(arg, "every setting must be named")
    taken <- intersect(nm, reservedCurveSettings)
    if (length(taken))
        argError(arg, "must not set ", paste(taken, collapse = ", "),
                 ": select_variables() sets ",
                 if (length(taken) > 1L) "them" else "it")
    known <- names(curvesDefaults)
    unknown <- setdiff(nm, known)
    if (length(unknown))
        argError(arg, "has settings that learn_curves() does not take: ",
                 paste(withHints(unknown, setdiff(known, reservedCurveSettings)),
                       collapse = ", "))
    if (anyDuplicated(nm))
        argError(arg, "sets ", nm[duplicated(nm)][1L], " more than once")
    if (!is.null(settings$vars_per_tree))
        settings$vars_per_tree <- checkCount(settings$vars_per_tree,
                                             "curve_settings$vars_per_tree",
                                             min = 1L)
    settings
}

## Every fold must hold a sample of every class, so no class may have
## fewer samples than there are folds; `given` says whether the user chose
## the number, so that the message for the default says so.
checkFolds <- function(folds, y, given = TRUE) {
    folds <- checkCount(folds, "folds", min = 2L)
    sizes <- table(y)
    smallest <- names(sizes)[which.min(sizes)]
    if (min(sizes) < 2L)
        argError("y", "class ", smallest, " has a single sample; ",
                 "cross-validation needs at least 2 samples of every class ",
                 "(every fold holds each class)")
    if (folds > min(sizes))
        argError("folds", if (!given) "the default ", folds, " folds need ",
                 folds, " samples of every class, but class ", smallest,
                 " has ", min(sizes), "; give folds = ", min(sizes),
                 " or fewer")
    folds
}

## By default a grid that is about evenly spaced on a log scale, up to 200
## variables or all of them, and finer below 10, where a curve fit costs
## little and one variable more or less matters most.
defaultTopCounts <- function(p) {
    grid <- c(1:8, 10L, 12L, 15L, 20L, 25L, 30L, 40L, 50L, 70L, 100L,
              150L, 200L)
    sort(unique(c(grid[grid < p], min(p, 200L))))
}

checkTopCounts <- function(counts, p) {
    arg <- "top_counts"
    if (is.null(counts))
        return(defaultTopCounts(p))
    if (!is.numeric(counts))
        argError(arg, "must be a vector of whole numbers")
    if (!length(counts))
        argError(arg, "is empty: give at least one number of variables")
    if (any(!is.finite(counts)) || any(counts != trunc(counts)))
        argError(arg, "must be whole numbers without NA")
    bad <- counts[counts < 1 | counts > p]
    if (length(bad))
        argError(arg, "must lie between 1 and ", p, " (the number of ",
                 "variables), not ", paste(firstOf(unique(bad), 5L),
                                           collapse = ", "))
    sort(unique(as.integer(counts)))
}

checkRule <- function(rule) {
    rules <- selectionDefaults$rule
    if (identical(rule, rules))
        return(rules[1L])
    if (!is.character(rule) || length(rule) != 1L || !rule %in% rules)
        argError("rule", "must be \"one_se\" or \"min\"")
    rule
}

checkFrequency <- function(value, arg) {
    if (!is.numeric(value) || length(value) != 1L || !is.finite(value) ||
        value <= 0 || value > 1)
        argError(arg, "must be a single number above 0 and at most 1")
    as.double(value)
}

## By default ten shadows per variable (ten permuted copies of every
## column), so that one variable above every shadow has a q-value below
## 0.1 however many variables there are; fewer where they would take more
## than 1 GB (2^27 values), but never fewer than one per variable.  0
## turns the shadows off (the selection then goes by the frequency alone).
checkShadows <- function(shadows, p, n) {
    if (is.null(shadows))
        return(defaultShadows(p, n))
    count <- checkCount(shadows, "shadows", min = 0L)
    checkLength(as.double(n) * (p + count), "shadows")
    count
}

defaultShadows <- function(p, n)
    as.integer(max(p, min(10 * p, 2^27 %/% n)))

checkAdjust <- function(adjust) {
    if (!is.character(adjust) || length(adjust) != 1L ||
        !adjust %in% stats::p.adjust.methods)
        argError("adjust", "must be one of ",
                 paste0("\"", stats::p.adjust.methods, "\"",
                        collapse = ", "))
    adjust
}
