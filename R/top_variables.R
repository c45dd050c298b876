## The best variables of a fit, in one order for every view of it: ranking,
## print(), summary(), plot(), head() and top_variables().
##
## Equal values are ordered as the native routines order them (R's revsort
## heap sort, which is fixed for given values but not the column order): the
## stability check of learn_weights() and the choice of the best top_count
## variables in learn_curves() both rank that way, so the top variables shown
## are the ones the run compared or grew its trees on.

nativeRanking <- function(values)
    .Call(quill_rank_weights, as.double(values))

top_variables <- function(object, k = 10, ...) UseMethod("top_variables")

top_variables.quill_weights <- function(object, k = 10, ...)
    topTable(validateWeights(object)$ranking, rankingValues(object), k,
             scoreColumn(object))

top_variables.quill_curves <- function(object, k = 10, ...)
    topTable(validateCurves(object)$ranking, object$score, k, "score")

top_variables.default <- function(object, k = 10, ...)
    argError("object", "must be a quill_weights or quill_curves object, not ",
             class(object)[1L])

topTable <- function(ranking, values, k, column, arg = "k") {
    k <- min(checkCount(k, arg), length(ranking))
    vars <- firstOf(ranking, k)
    out <- data.frame(variable = vars, value = unname(values[vars]),
                      rank = seq_len(k), stringsAsFactors = FALSE)
    names(out)[2L] <- column
    out
}

## head() as for vectors: a negative n leaves out the last -n variables,
## and an infinite one takes them all or none.
head.quill_weights <- function(x, n = 6L, ...)
    top_variables(x, headCount(n, length(validateWeights(x)$ranking)))

head.quill_curves <- function(x, n = 6L, ...)
    top_variables(x, headCount(n, length(validateCurves(x)$ranking)))

headCount <- function(n, p) {
    if (!is.numeric(n) || length(n) != 1L || is.na(n))
        argError("n", "must be a single number")
    if (is.finite(n) && n != trunc(n))
        argError("n", "must be a whole number, not ", format(n))
    if (n < 0) max(p + n, 0) else min(n, p)
}
