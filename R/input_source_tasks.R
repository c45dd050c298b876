## The training data as the selection's tasks carry them and read them:
## a double matrix in memory, or a source (input_source.R), through one set
## of helpers, so that a task reads its fold's rows and columns alike from
## either.

## The training data as the selection's tasks carry them: the double
## matrix, or the source.
trainingSet <- function(d) if (is.null(d$x)) d$source else d$x

## Of such data (a matrix or a source): the samples `rows` (all when NULL)
## of the columns `columns` as a double matrix with their names; the
## samples `rows` of every column as data of the same kind; the number of
## columns; and the names given to them (NULL when none).
columnsOf <- function(x, columns, rows = NULL) {
    if (!isSource(x))
        return(if (is.null(rows)) x[, columns, drop = FALSE]
               else x[rows, columns, drop = FALSE])
    src <- if (is.null(rows)) x else keepRows(x, rows)
    m <- sourceColumns(src, columns)
    dimnames(m) <- list(src$rowNames, columnNames(x)[columns])
    m
}

rowsOf <- function(x, rows)
    if (isSource(x)) keepRows(x, rows) else x[rows, , drop = FALSE]

columnCountOf <- function(x) if (isSource(x)) x$p else ncol(x)

givenNames <- function(x) if (isSource(x)) x$names else colnames(x)

## Data that only this process can read (a big.matrix in memory, read
## through bigmemory's pointer to it) cannot travel to the workers of a
## future plan in other processes; forked workers share the pointer.
refuseUntravelled <- function(x, arg = "x") {
    if (!isSource(x) || !is.null(x$storage) || future::nbrOfWorkers() <= 1L ||
        inherits(future::plan("next"), "multicore"))
        return(invisible())
    argError(arg, "is a ", x$kind, " in memory, which the workers of this future ",
             "plan cannot read; use a file-backed big.matrix, or ",
             "plan(sequential) or plan(multicore)")
}
