## The formula methods of learn_weights() and learn_curves().  The formula
## and data become a matrix of variables (see design.R) and the fit keeps
## the design, so that test data and new samples are read the same way.

learn_weights.formula <- function(formula, data, subset, na.action, ...) {
    parts <- formulaDesign(formula, if (!missing(data)) data,
                           if (!missing(subset)) substitute(subset),
                           if (!missing(na.action)) na.action)
    fit <- learnWeightsFit(parts$x, parts$y, ..., xArg = "data",
                           yArg = "the response of formula")
    formulaFit(fit, parts, namedCall(match.call(), "learn_weights"))
}

learn_curves.formula <- function(formula, data, test_data, score, ...,
                                 subset, na.action) {
    parts <- formulaDesign(formula, if (!missing(data)) data,
                           if (!missing(subset)) substitute(subset),
                           if (!missing(na.action)) na.action)
    if (missing(test_data))
        argError("test_data", "is missing: give the test samples as a data ",
                 "frame with the variables and the labels of the formula")
    xtest <- designMatrix(parts$design, test_data, "test_data")
    ytest <- testResponse(formula, test_data)
    fit <- learnCurvesFit(parts$x, parts$y, xtest, ytest, score, ...,
                          xArg = "data", yArg = "the response of formula",
                          testArgs = c("test_data",
                                       "the response in test_data"))
    formulaFit(fit, parts, namedCall(match.call(), "learn_curves"))
}

## What a formula fit keeps besides the fit: the call, the design, and the
## samples left out for missing values (as lm() keeps them).
formulaFit <- function(fit, parts, call) {
    fit$call <- call
    fit$design <- parts$design
    if (!is.null(parts$omitted)) fit$na.action <- parts$omitted
    fit
}

## The labels of the test samples, read from test_data alone: a variable of
## the left side found elsewhere would be the training labels.
testResponse <- function(formula, test_data) {
    absent <- setdiff(all.vars(formula[[2L]]), names(test_data))
    if (length(absent))
        argError("test_data", "lacks the labels: the formula takes them from ",
                 paste(absent, collapse = ", "), ", which test_data does not ",
                 "hold")
    eval(formula[[2L]], test_data, environment(formula))
}
