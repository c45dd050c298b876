## One sample given as a vector, as x[i, ] gives it.  With more than one
## variable a bare vector cannot be a column, so it is read as one row when
## its length or its names fit the variables, and refused otherwise,
## rather than taken as one column of many samples.
oneSampleRow <- function(data, vars, arg) {
    if (!is.atomic(data) || !is.null(dim(data)) || length(vars) < 2L)
        return(data)
    named <- !is.null(names(data))
    absent <- if (named) setdiff(vars, names(data))
    if (length(data) != length(vars) && (!named || length(absent))) {
        if (named)
            argError(arg, "is a named vector of ", length(data), " values ",
                     "that lacks the variables ",
                     paste(firstOf(absent, 5L), collapse = ", "),
                     if (length(absent) > 5L) ", ...",
                     "; one sample needs a value for each of the ",
                     length(vars), " variables")
        argError(arg, "is a vector of ", length(data), " values but there ",
                 "are ", length(vars), " variables; give one sample as a ",
                 "named vector or a one-row matrix (x[i, , drop = FALSE]), ",
                 "and several as the rows of a matrix")
    }
    matrix(data, nrow = 1L, dimnames = list(NULL, names(data)))
}
