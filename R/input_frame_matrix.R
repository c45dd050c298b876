## Data frames of numeric columns as double matrices.  Wide data have
## tens of thousands of columns, so the columns are joined in one copy
## (unlist() then dim<-) rather than bound one by one.

## The columns that are not one plain number per sample, by kind.  The
## matrix methods read logicals as 0 and 1, and so does a formula
## (`logicals = FALSE` lists them, since it reads them as they are).
## Only columns with attributes or of another type are looked at closely:
## primitives over 100,000 columns take a fraction of the time a closure does.
nonNumericColumns <- function(data, columns = names(data), logicals = TRUE) {
    cols <- .subset(data, columns)
    suspect <- !vapply(cols, is.numeric, NA) |
        lengths(lapply(cols, attributes)) > 0L
    kind <- vapply(cols[suspect], function(col) {
        if (!is.null(dim(col))) "matrix"
        else if (is.factor(col)) "factor"
        else if (is.numeric(col) && !is.object(col) ||
                 logicals && is.logical(col)) ""
        else class(col)[1L]
    }, "")
    kind[nzchar(kind)]
}

## The kinds of column the trees read as factors (input_factors.R).
factorKinds <- c("factor", "character")

## The message for columns of other kinds tells how to turn them into
## numbers.
refuseNonNumeric <- function(kind, arg) {
    shown <- paste0(names(kind), " (", kind, ")")
    argError(arg, "has columns that are neither numbers nor factors: ",
             paste(firstOf(shown, 5L), collapse = ", "),
             if (length(shown) > 5L) ", ...",
             if (any(kind == "matrix"))
                 paste0("; as.matrix(", arg, ") splits matrix columns into ",
                        "one column per variable"),
             if (any(kind != "matrix"))
                 paste0("; code the others as numbers (as.numeric()) or as ",
                        "factors"))
}

## `rows` (optional) picks samples; the row names come along when they
## are not the automatic 1..n.
frameMatrix <- function(data, columns = names(data), rows = NULL) {
    cols <- .subset(data, columns)
    if (!is.null(rows)) cols <- lapply(cols, `[`, rows)
    n <- if (is.null(rows)) .row_names_info(data, 2L) else length(rows)
    x <- unlist(cols, use.names = FALSE)
    if (!is.double(x)) x <- as.double(x)
    dim(x) <- c(n, length(columns))
    rn <- attr(data, "row.names")
    rn <- if (is.character(rn)) if (is.null(rows)) rn else rn[rows]
    dimnames(x) <- list(rn, columns)
    x
}

## Names for the columns that have none: V and the column number, as
## as.data.frame() names them, so the given names stay.
fillColumnNames <- function(names, p) {
    if (is.null(names)) return(paste0("V", seq_len(p)))
    empty <- is.na(names) | !nzchar(names)
    names[empty] <- sprintf("V%d", which(empty))
    names
}

## Two columns under one name.  When a name was filled in for a column
## without one, the message says so, since the user never wrote it.
refuseDuplicatedNames <- function(given, vars, arg) {
    twice <- unique(vars[duplicated(vars)])
    if (is.null(given)) given <- character(length(vars))
    filled <- is.na(given) | !nzchar(given)
    unnamed <- which(filled & vars %in% twice)
    if (!length(unnamed))
        argError(arg, "has duplicated column names: ",
                 paste(twice, collapse = ", "))
    j <- unnamed[1L]
    other <- setdiff(which(vars == vars[j]), j)[1L]
    argError(arg, "column ", j, " has no name and would be called ", vars[j],
             ", the name of column ", other, "; name the columns uniquely")
}
