## What a formula fit keeps besides the fit: the call, the design, and the
## samples left out for missing values (as lm() keeps them).
formulaFit <- function(fit, parts, call) {
    fit$call <- call
    fit$design <- parts$design
    if (!is.null(parts$omitted)) fit$na.action <- parts$omitted
    fit
}
