## Class labels given as numbers.  A label is a value, not a printed form:
## 100000L and 1e5 are the same class, so classes are named by one format
## (no scientific notation) and test labels are matched by value.

## Training labels of a numeric vector as a factor.  NaN and Inf would become
## classes called "NaN" and "Inf", so they are refused; NA stays NA for the
## missing-label check that follows.
numericLabels <- function(y, arg) {
    bad <- which(is.nan(y) | is.infinite(y))
    if (length(bad))
        argError(arg, "numeric labels must be finite; found ",
                 format(y[bad[1L]]), " at sample ", bad[1L],
                 "; use a factor for other labels")
    if (any(!is.na(y) & y != trunc(y)))
        argError(arg, "numeric labels must be whole numbers; ",
                 "use a factor for other labels")
    values <- sort(unique(y[!is.na(y)]))
    factor(match(y, values), levels = seq_along(values),
           labels = labelNames(values))
}

labelNames <- function(values)
    format(as.double(values), scientific = FALSE, trim = TRUE, digits = 15L)

## Codes test labels with the training classes: numbers by value (against
## the classes whose names read as numbers), everything else by name.
codeTestLabels <- function(ytest, classes, arg, rows, rowsArg) {
    refuseLabelTable(ytest, arg)
    if (!(is.factor(ytest) || is.character(ytest) || is.logical(ytest) ||
          is.numeric(ytest)))
        argError(arg, "must be a factor, a character vector or ",
                 "whole-number labels")
    refuseMissingLabels(ytest, seq_along(ytest), arg)
    if (length(ytest) != rows)
        argError(arg, "has ", length(ytest), " labels but ", rowsArg,
                 " has ", rows, " rows (one label per sample)")
    if (is.numeric(ytest)) {
        values <- as.double(ytest)
        bad <- which(!is.finite(values))
        if (length(bad))
            argError(arg, "numeric labels must be finite; found ",
                     format(values[bad[1L]]), " at sample ", bad[1L])
        code <- match(values, suppressWarnings(as.double(classes)))
        shown <- labelNames(values)
    } else {
        shown <- as.character(ytest)
        code <- match(shown, classes)
    }
    unknown <- unique(shown[is.na(code)])
    if (length(unknown))
        argError(arg, "has labels that are not classes of y: ",
                 paste(firstOf(unknown, 5L), collapse = ", "))
    factor(classes[code], levels = classes)
}

## Labels come as a vector: a data frame or a matrix, even of one column,
## is refused, saying how to take its column.
refuseLabelTable <- function(y, arg) {
    if (!is.data.frame(y) && is.null(dim(y)))
        return(invisible())
    what <- if (is.data.frame(y)) "data frame" else "matrix"
    column <- if (is.data.frame(y)) "%s[[1]]" else "%s[, 1]"
    argError(arg, "must be a vector of labels, not a ", what, " of ",
             NCOL(y), " column", if (NCOL(y) != 1L) "s",
             if (NCOL(y) == 1L && make.names(arg) == arg)
                 paste0("; give its column, ", sprintf(column, arg)))
}

## The samples without a label, named by `rows` in the refusal: a missing
## cell of x is taken, a missing label is not.  A factor's NA level reads
## as a class named NA, which is.na() misses; a numeric NaN is a number
## that is not finite, refused as such by the callers.
refuseMissingLabels <- function(y, rows, arg, hint = NULL) {
    gone <- if (is.factor(y)) is.na(levels(y)[as.integer(y)])
            else if (is.numeric(y)) is.na(y) & !is.nan(y)
            else is.na(y)
    if (!any(gone)) return(invisible())
    at <- rows[gone]
    argError(arg, "must not contain missing labels (",
             if (length(at) == 1L) "sample " else "samples ",
             paste(firstOf(at, 5L), collapse = ", "),
             if (length(at) > 5L) ", ...", ")", hint)
}
