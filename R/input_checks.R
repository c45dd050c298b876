## Argument checks shared by the exported functions.  A helper that checks
## an argument stops with a message that starts with the argument's name, so
## a user sees at once which input to fix (checkLength(), which bounds what
## several settings make together, names the record instead); `call. =
## FALSE` keeps the message short.

argError <- function(arg, ...)
    stop(arg, ": ", ..., call. = FALSE)

## The data of a default method: without them, the user most likely meant
## the formula method.
requireData <- function(noX, noY, fun) {
    example <- sprintf("%s(Class ~ ., data = df)", fun)
    if (noX)
        argError("x", "is missing: give the samples' variables and their ",
                 "class labels y, or a formula such as ", example)
    if (noY)
        argError("y", "is missing: give the class labels, or use a formula ",
                 "such as ", example)
}

## A count: one finite, whole, non-negative number, returned as an integer.
checkCount <- function(value, arg, min = 0L, max = .Machine$integer.max) {
    if (!is.numeric(value) || length(value) != 1L || is.na(value) ||
        !is.finite(value))
        argError(arg, "must be a single finite number")
    if (value != trunc(value))
        argError(arg, "must be a whole number, not ", format(value))
    if (value < min || value > max) {
        if (max < .Machine$integer.max)
            argError(arg, "must lie between ", min, " and ", max,
                     ", not ", format(value))
        if (value < min)
            argError(arg, "must be at least ", min, ", not ", format(value))
        argError(arg, "must be at most ", max, ", not ", format(value))
    }
    as.integer(value)
}

## One of `choices`, the first when all of them are given (match.arg's
## convention for a default that lists them, but exact and naming the
## argument).
checkChoice <- function(value, arg, choices) {
    if (identical(value, choices)) return(choices[[1L]])
    if (!is.character(value) || length(value) != 1L || !value %in% choices)
        argError(arg, "must be one of ", paste0('"', choices, '"', collapse = ", "))
    value
}

checkFlag <- function(value, arg) {
    if (!is.logical(value) || length(value) != 1L || is.na(value))
        argError(arg, "must be TRUE or FALSE")
    value
}

## Default node capacity: a tree on n samples has at most 2n - 1 nodes,
## which is odd and so usable as it stands.
defaultCapacity <- function(n) max(3L, 2L * as.integer(n) - 1L)

checkCapacity <- function(value, n, arg = "node_capacity") {
    if (is.null(value)) return(defaultCapacity(n))
    value <- checkCount(value, arg, min = 3L)
    if (value %% 2L == 0L)
        argError(arg, "must be odd (node counts of a tree are odd), not ",
                 value)
    value
}

## .C() passes vectors of at most 2^31 - 1 elements.
checkLength <- function(count, what) {
    if (count > .Machine$integer.max)
        stop("the ", what, " would need ", format(count, big.mark = ","),
             " entries, more than a native call can take; lower the ",
             "settings", call. = FALSE)
    invisible(count)
}

firstOf <- function(x, k) x[seq_len(min(k, length(x)))]
