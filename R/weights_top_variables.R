## top_variables() and head(): the best variables of a fit, in the order
## of its ranking.

top_variables <- function(object, k = 10, ...) UseMethod("top_variables")

top_variables.quill_weights <- function(object, k = 10, ...)
    topTable(validateWeights(object)$ranking, rankingValues(object), k,
             scoreColumn(object))

top_variables.default <- function(object, k = 10, ...)
    argError("object", "must be a quill_weights or quill_curves object, not ",
             class(object)[1L])

## The best k of a ranking with the values that ranked them in `column`
## (none when NULL).
topTable <- function(ranking, values, k, column, arg = "k") {
    k <- min(checkCount(k, arg), length(ranking))
    vars <- firstOf(ranking, k)
    out <- data.frame(variable = vars, value = unname(values[vars]),
                      rank = seq_len(k), stringsAsFactors = FALSE)
    if (is.null(column)) return(out[-2L])
    names(out)[2L] <- column
    out
}

## head() as for vectors: a negative n leaves out the last -n variables,
## and an infinite one takes them all or none.
head.quill_weights <- function(x, n = 6L, ...)
    top_variables.quill_weights(x, headCount(n, length(validateWeights(x)$ranking)))

headCount <- function(n, p) {
    if (!is.numeric(n) || length(n) != 1L || is.na(n))
        argError("n", "must be a single number")
    if (is.finite(n) && n != trunc(n))
        argError("n", "must be a whole number, not ", format(n))
    if (n < 0) max(p + n, 0) else min(n, p)
}
