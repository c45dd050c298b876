learn_weights <- function(x, ...) UseMethod("learn_weights")

## The dots come before the settings so that a misspelt setting is reported
## rather than partially matched to another one.
learn_weights.default <- function(x, y, ..., score = NULL,
                                  screen_listings = 5, zoom_size = NULL,
                                  trees = NULL, iterations = NULL,
                                  vars_per_tree = NULL, check_period = NULL,
                                  check_size = NULL, node_capacity = NULL,
                                  keep_all_trees = FALSE,
                                  keep_bag_counts = FALSE,
                                  class_weighted = FALSE, class_prior = NULL,
                                  threads = NULL,
                                  rng = c("streams", "sequential"),
                                  verbose = TRUE, top_count = NULL) {
    requireData(missing(x), missing(y), "learn_weights")
    refuseUnknownArguments(names(weightsDefaults), list(...))
    d <- prepareTraining(x, y)
    asked <- askWeights(mget(names(weightsDefaults), environment()))
    fit <- weightsFit(d, weightsSettings(d, asked))
    fit$call <- namedCall(match.call(), "learn_weights")
    fit
}

## The formula and data become a matrix of variables (input_design.R).
learn_weights.formula <- function(formula, data, subset, na.action, ...) {
    parts <- formulaDesign(formula, if (!missing(data)) data,
                           if (!missing(subset)) substitute(subset),
                           if (!missing(na.action)) na.action)
    asked <- namedSettings(list(...), weightsDefaults)
    d <- prepareTraining(parts$x, parts$y, "data", "the response of formula")
    fit <- weightsFit(d, weightsSettings(d, askWeights(asked)))
    formulaFit(fit, parts, namedCall(match.call(), "learn_weights"))
}

## The settings of learn_weights() and their defaults, read from its
## argument list (after the data and the dots) once, when the package is
## built: the formula method and select_variables() take the same settings
## by name.
weightsDefaults <- lapply(as.list(formals(learn_weights.default))[-(1:3)],
                          eval)

