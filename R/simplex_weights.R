## The three operations on a variable weight vector.  Each is a thin, checked
## front end to the native routine of the same job.

uniform_weights <- function(n) {
    n <- checkCount(n, "n")
    checkMemory(c(n = 16 * as.double(n)))
    if (n == 0L) return(double())
    .C("proba_init", proba = double(n), varCount = n,
       PACKAGE = "quill")$proba
}

project_simplex <- function(x) {
    if (!is.numeric(x))
        argError("x", "must be a numeric vector")
    if (any(!is.finite(x)))
        argError("x", "must not contain NA, NaN or Inf values")
    n <- length(x)
    if (n == 0L) return(double())
    if (n > .Machine$integer.max)
        argError("x", "is too long")
    ## The projection sums the entries; keep every partial sum finite.
    if (!is.finite(sum(abs(x))))
        argError("x", "has values too large: their sum overflows")
    out <- .C("simplexe", proba = as.double(x), varCount = as.integer(n),
              PACKAGE = "quill")$proba
    names(out) <- names(x)
    out
}

draw_variables <- function(weights, k) {
    if (!is.numeric(weights))
        argError("weights", "must be a numeric vector")
    if (any(!is.finite(weights)))
        argError("weights", "must not contain NA, NaN or Inf values")
    if (any(weights < 0))
        argError("weights", "must not be negative")
    k <- checkCount(k, "k")
    checkMemory(c(k = 16 * as.double(k)))
    p <- length(weights)
    nm <- names(weights)
    if (k == 0L)
        return(if (is.null(nm)) integer() else character())
    if (p == 0L)
        argError("weights", "is empty, so no variable can be drawn")
    total <- sum(weights)
    if (!is.finite(total))
        argError("weights", "are too large: their sum overflows")
    if (total <= 0)
        argError("weights", "must have a positive sum")
    ## The native draw reads the weights as probabilities; weights that are
    ## not already on the simplex (up to rounding) are rescaled first.
    w <- as.double(weights)
    if (abs(total - 1) > 1e-8) w <- w / total
    omega <- .C("quill_draw_omega", proba = w, varCount = as.integer(p),
                omega = integer(k), varsPerTree = k, cumProba = double(p),
                varOrder = integer(p), PACKAGE = "quill")$omega
    drawn <- omega + 1L
    if (is.null(nm)) drawn else nm[drawn]
}
