## The training data as every procedure reads them: one object, made by
## prepareTraining() from what the user gave, and checked there once.  A
## fold's rows, or real columns beside their shadows, are made from that
## object by madeTraining() and are not checked again.

## Turns a numeric matrix or a data frame of numeric and factor columns
## (samples in rows) into a double matrix, without copying a double matrix:
## the native code reads it in place.  The kinds read where they are
## (input_source.R) give their source instead, and no matrix.  The column
## names travel beside it (setting them on `x` would copy it); `Vj` stands
## in for a missing name of column j, and `hadNames` tells later steps
## whether any name came from the user, since only then may test data be
## matched by name.  Factor (and character) columns hold their level
## numbers, described by name in `factors` (input_factors.R), until they
## are coded.  A data frame is copied into a double matrix, once `memory`
## (a call's reading) says it fits; a source keeps the reading for the
## columns it gives as doubles.
asDataMatrix <- function(x, arg, memory = NULL) {
    src <- inputSource(x, arg)
    if (!is.null(src)) {
        src$memory <- memory
        return(sourceData(src, arg))
    }
    given <- if (is.data.frame(x)) names(x) else colnames(x)
    factors <- list()
    if (is.data.frame(x)) {
        ## by position: a name may be empty or taken twice
        names(x) <- fillColumnNames(given, length(x))
        if (anyDuplicated(names(x)))
            refuseDuplicatedNames(given, names(x), arg)
        kind <- nonNumericColumns(x)
        read <- kind %in% factorKinds
        if (!all(read))
            refuseNonNumeric(kind[!read], arg)
        checkMemory(conversionNeed(x, arg), memory)
        if (length(kind)) {
            factors <- lapply(.subset(x, names(kind)), levelNumbers)
            x[names(kind)] <- lapply(factors, function(f) as.double(f$index))
        }
        x <- frameMatrix(x)
    } else if (is.matrix(x)) {
        if (!is.numeric(x) && !is.logical(x))
            argError(arg, "must be a numeric matrix or a data frame of ",
                     "numeric columns, not a ", typeof(x), " matrix")
    } else if (is.numeric(x) && is.null(dim(x))) {
        x <- matrix(as.double(x), ncol = 1L)
    } else {
        argError(arg, "must be a numeric matrix or a data frame of numeric ",
                 "columns")
    }
    hadNames <- !is.null(given) && !all(is.na(given) | !nzchar(given))
    vars <- fillColumnNames(given, ncol(x))
    ## names made for every column cannot be taken twice
    if (!is.null(given) && anyDuplicated(vars))
        refuseDuplicatedNames(given, vars, arg)
    list(x = x, vars = vars, rows = rownames(x), hadNames = hadNames,
         factors = factors)
}

## One pass of the native code over the columns.  Missing cells (NA, NaN)
## are taken: every split of the trees sends the samples that miss its
## variable to one side (see ?learn_weights).  Infinite values are refused,
## since a cut between an infinite value and a finite one has no midpoint
## to split at.  Returns the scan: per column, its missing cells and
## whether it takes at most one value in the others.
scanColumns <- function(m, arg) {
    scan <- if (is.null(m$x)) scanSource(m$source)
            else .Call(quill_scan_columns, m$x)
    if (length(scan$infinite)) {
        cols <- m$vars[scan$infinite]
        argError(arg, "contains infinite values (columns ",
                 paste(firstOf(cols, 5L), collapse = ", "),
                 if (length(cols) > 5L) ", ...",
                 "); missing cells (NA, NaN) are taken, Inf and -Inf are not")
    }
    scan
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
    refuseMissingLabels(y, seq_along(y), arg)
    empty <- levels(y)[tabulate(as.integer(y), nlevels(y)) == 0L]
    if (length(empty)) {
        warning(arg, ": dropping classes without samples: ",
                paste(empty, collapse = ", "), call. = FALSE)
        y <- droplevels(y)
    }
    y
}

## Checks the training pair and returns the pieces the native calls need:
## the matrix and its names (asDataMatrix()), the labels y, the counts n,
## p and K, per column its missing cells and whether it takes at most one
## value, and the call's reading of the memory available (`memory`, see
## checkCallMemory()).
prepareTraining <- function(x, y, xArg = "x", yArg = "y") {
    memory <- memoryReading()
    m <- asDataMatrix(x, xArg, memory)
    scan <- scanColumns(m, xArg)
    n <- dataRows(m)
    if (dataColumnCount(m) < 1L)
        argError(xArg, "has no columns")
    if (n < 2L)
        argError(xArg, "needs at least 2 samples, has ", n)
    for (name in names(m$factors))
        refuseUnorderable(m$factors[[name]], name, xArg)
    refuseLabelTable(y, yArg)
    if (length(y) != n)
        argError(yArg, "has ", length(y), " labels but ", xArg, " has ", n,
                 " rows (one label per sample)")
    y <- asClassLabels(y, yArg)
    m[c("x", "factors")] <- codedFactors(m$x, m$vars, m$factors, y)
    c(trainingData(m, y, scan, xArg, yArg), list(memory = memory))
}

## Training data from checked values: `x` a double matrix (or a source) of
## the columns `vars` (a fold's rows, or columns joined to their shadows),
## `y` the labels of its rows with the classes of the data they came from,
## and `factors` the coded factors among the columns, for these rows.
## Which columns take a single value, or none, depends on the rows, so it
## is asked again.
madeTraining <- function(x, y, vars, factors = NULL) {
    m <- if (isSource(x)) list(x = NULL, source = x, vars = vars,
                               rows = x$rowNames, hadNames = TRUE)
         else list(x = x, vars = vars, rows = rownames(x), hadNames = TRUE)
    m$factors <- factors[names(factors) %in% vars]
    trainingData(m, y, if (isSource(x)) scanSource(x)
                       else .Call(quill_scan_columns, x))
}

## The same with the factor columns coded afresh from their level numbers
## on these rows alone: a fold's training part orders the levels by its
## own labels.
recodedTraining <- function(x, y, vars, factors) {
    coded <- codedFactors(x, vars, factors[names(factors) %in% vars], y)
    madeTraining(coded$x, y, vars, coded$factors)
}

## A test set from checked values, on the columns of the training set d it
## goes with, its labels coded as prepareTest() codes them.  With `factors`
## (for the test rows), the factor columns take the codes of d's.
madeTest <- function(x, y, d = NULL, factors = NULL) {
    for (name in intersect(names(factors), names(d$factors)))
        x[, match(name, d$vars)] <- unname(d$factors[[name]]$codes)[
            factors[[name]]$index]
    list(x = x, rows = rownames(x), columns = NULL,
         y = factor(levels(y)[y], levels = levels(y)), n = nrow(x))
}

## The variable names of a checked matrix (or source), as asDataMatrix()
## gave them.
columnNames <- function(x) fillColumnNames(givenNames(x), columnCountOf(x))

## What every training set needs, made or given: two classes, more samples
## than classes, and a column that can split.  `constant` marks the
## columns that take at most one value (a column missing in every sample
## among them), `missing` counts every column's missing cells.
trainingData <- function(m, y, scan, xArg = "x", yArg = "y") {
    n <- dataRows(m)
    K <- nlevels(y)
    if (K < 2L)
        argError(yArg, "needs at least two classes with samples, has ", K)
    if (n <= K)
        argError(xArg, "needs more samples (", n, ") than classes (", K, ")")
    if (all(scan$constant))
        argError(xArg, "every column is constant",
                 if (any(scan$missing == n)) " or missing in every sample",
                 ", so no tree can split")
    c(m, list(y = y, n = n, p = dataColumnCount(m), K = K, constant = scan$constant,
              missing = scan$missing))
}
