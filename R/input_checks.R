## Argument checks shared by the exported functions.  Every helper stops with
## a message that starts with the name of the offending argument, so a user
## sees at once which input to fix; `call. = FALSE` keeps the message short.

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

## One of the choices that the calling function's formal argument lists,
## the first by default (match.arg's convention, but exact and naming the
## argument).
checkChoice <- function(value, arg) {
    choices <- eval(formals(sys.function(sys.parent()))[[arg]])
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

## Turns a numeric matrix or a data frame of numeric columns (samples in
## rows) into a double matrix, without copying a double matrix: the native
## code reads it in place.  The column names travel beside it (setting them
## on `x` would copy it); `Vj` stands in for a missing name of column j, and
## `hadNames` tells later steps whether any name came from the user, since
## only then may test data be matched by name.
asDataMatrix <- function(x, arg) {
    given <- if (is.data.frame(x)) names(x) else colnames(x)
    if (is.data.frame(x)) {
        ## by position: a name may be empty or taken twice
        names(x) <- fillColumnNames(given, length(x))
        if (anyDuplicated(names(x)))
            refuseDuplicatedNames(given, names(x), arg)
        bad <- nonNumericColumns(x)
        if (length(bad))
            refuseNonNumeric(bad, arg)
        x <- frameMatrix(x)
    } else if (is.matrix(x)) {
        if (!is.numeric(x) && !is.logical(x))
            argError(arg, "must be a numeric matrix or a data frame of ",
                     "numeric columns, not a ", typeof(x), " matrix")
        if (!is.double(x)) storage.mode(x) <- "double"
    } else if (is.numeric(x) && is.null(dim(x))) {
        x <- matrix(as.double(x), ncol = 1L)
    } else {
        argError(arg, "must be a numeric matrix or a data frame of numeric ",
                 "columns")
    }
    hadNames <- !is.null(given) && !all(is.na(given) | !nzchar(given))
    vars <- fillColumnNames(given, ncol(x))
    if (anyDuplicated(vars))
        refuseDuplicatedNames(given, vars, arg)
    list(x = x, vars = vars, rows = rownames(x), hadNames = hadNames)
}

## One pass of the native code over the columns: refuses non-finite values
## and reports the columns that take a single value.
scanColumns <- function(m, arg) {
    scan <- .Call(quill_scan_columns, m$x)
    if (length(scan$non_finite)) {
        cols <- m$vars[scan$non_finite]
        argError(arg, "contains NA, NaN or Inf values (columns ",
                 paste(firstOf(cols, 5L), collapse = ", "),
                 if (length(cols) > 5L) ", ...", ")")
    }
    scan$constant
}

## Codes class labels as 1..K.  Levels without samples are dropped with a
## warning, because the native procedures can never accept a bootstrap
## sample for a class that does not occur.
asClassLabels <- function(y, arg) {
    if (is.factor(y)) {
        ## keep the labels as given
    } else if (is.character(y) || is.logical(y)) {
        y <- factor(y)
    } else if (is.numeric(y) && is.null(dim(y))) {
        y <- numericLabels(y, arg)
    } else {
        argError(arg, "must be a factor, a character vector or whole-number ",
                 "labels")
    }
    ## a factor's NA level reads as a class named NA; anyNA() misses it
    if (anyNA(y) || anyNA(levels(y)[as.integer(y)]))
        argError(arg, "must not contain missing labels")
    empty <- levels(y)[tabulate(as.integer(y), nlevels(y)) == 0L]
    if (length(empty)) {
        warning(arg, ": dropping classes without samples: ",
                paste(empty, collapse = ", "), call. = FALSE)
        y <- droplevels(y)
    }
    y
}

## Checks the training pair and returns the pieces the native calls need.
prepareTraining <- function(x, y, xArg = "x", yArg = "y") {
    m <- asDataMatrix(x, xArg)
    constant <- scanColumns(m, xArg)
    n <- nrow(m$x)
    if (ncol(m$x) < 1L)
        argError(xArg, "has no columns")
    if (n < 2L)
        argError(xArg, "needs at least 2 samples, has ", n)
    refuseLabelTable(y, yArg)
    if (length(y) != n)
        argError(yArg, "has ", length(y), " labels but ", xArg, " has ", n,
                 " rows (one label per sample)")
    y <- asClassLabels(y, yArg)
    K <- nlevels(y)
    if (K < 2L)
        argError(yArg, "needs at least two classes with samples, has ", K)
    if (n <= K)
        argError(xArg, "needs more samples (", n, ") than classes (", K, ")")
    if (all(constant))
        argError(xArg, "every column is constant, so no tree can split")
    c(m, list(y = y, n = n, p = ncol(m$x), K = K, constant = constant))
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
