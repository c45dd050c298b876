## One sample given as a vector, as x[i, ] gives it.  With more than one
## variable a bare vector cannot be a column, so it is read as one row when
## its length (or its names) fit the variables, and refused otherwise,
## rather than taken as one column of many samples.
oneSampleRow <- function(data, vars, arg) {
    if (!is.atomic(data) || !is.null(dim(data)) || length(vars) < 2L)
        return(data)
    fits <- if (is.null(names(data))) length(data) == length(vars)
            else all(vars %in% names(data))
    if (!fits)
        argError(arg, "is a vector of ", length(data), " values but there ",
                 "are ", length(vars), " variables; give one sample as a ",
                 "named vector or a one-row matrix (x[i, , drop = FALSE]), ",
                 "and several as the rows of a matrix")
    matrix(data, nrow = 1L, dimnames = list(NULL, names(data)))
}
