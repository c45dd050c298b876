## Data read where they are.  Besides a double matrix in memory (read in
## place, input_training.R) the procedures take data that a copy as one
## double matrix would not suit: integer and logical matrices, bigstatsr's
## file-backed matrices (FBM, FBM.code256), bigmemory's big.matrix, and
## Matrix's sparse column matrices.  Each kind becomes a source: what the
## native code needs to read blocks of its columns (`storage`, see
## src/faces/screen/column_storage.h), or, for data only R can read, a
## function that reads some of them (`read`).  The screen and the checks'
## scan read every column through it a block at a time; the stages that
## need few columns (the zoom, the curves, prediction, the shadows) read
## those into a double matrix (sourceColumns()).  The packages of these
## kinds are read only through their documented R interface, so none of
## them is needed to build or run quill.
##
## A source is a list of class quill_source:
##   kind   what the data are, for messages ("integer matrix", "FBM", ...)
##   n, p   its samples (the rows read) and variables
##   names, rowNames   its column and row names, or NULL
##   storage   the native description, or NULL when only R can read the data
##   read   for those, function(rows, columns) giving a double matrix
##   rows   NULL, or the stored rows read (1-based, ascending): a fold's
##          training samples
##   local  TRUE when another process can read storage by itself (a file)
## A source of joined columns (the data and their shadows) holds `parts`,
## sources of their own, instead of storage and read.

newSource <- function(kind, n, p, names, rowNames, storage = NULL, read = NULL,
                      local = FALSE)
    structure(list(kind = kind, n = as.integer(n), p = as.integer(p),
                   names = names, rowNames = rowNames, storage = storage,
                   read = read, rows = NULL, local = local),
              class = "quill_source")

isSource <- function(x) inherits(x, "quill_source")

## The source of `x`, or NULL for the kinds that input_training.R reads as
## a double matrix (double matrices, data frames, vectors).
inputSource <- function(x, arg) {
    if (is.matrix(x) && (is.integer(x) || is.logical(x)))
        return(wholeMatrixSource(x))
    if (methods::is(x, "FBM"))
        return(fbmSource(x, arg))
    if (methods::is(x, "big.matrix"))
        return(bigMatrixSource(x, arg))
    if (methods::is(x, "Matrix"))
        return(sparseMatrixSource(x, arg))
    NULL
}

## The data of a source as asDataMatrix() gives a matrix: no matrix (`x`),
## the source, and the names.
sourceData <- function(src, arg) {
    if (src$p < 1L)
        argError(arg, "has no columns")
    given <- src$names
    hadNames <- !is.null(given) && !all(is.na(given) | !nzchar(given))
    vars <- fillColumnNames(given, src$p)
    if (hadNames && anyDuplicated(vars))
        refuseDuplicatedNames(given, vars, arg)
    list(x = NULL, source = src, vars = vars, rows = src$rowNames,
         hadNames = hadNames)
}

## The samples and variables of checked data: a matrix, or a source.
dataRows <- function(m) if (is.null(m$x)) m$source$n else nrow(m$x)
dataColumnCount <- function(m) if (is.null(m$x)) m$source$p else ncol(m$x)

## The source read on `rows` (1-based, ascending) of its rows.
keepRows <- function(src, rows) {
    if (!is.null(src$parts)) {
        src$parts <- lapply(src$parts, keepRows, rows)
    } else {
        src$rows <- if (is.null(src$rows)) rows else src$rows[rows]
    }
    if (!is.null(src$rowNames)) src$rowNames <- src$rowNames[rows]
    src$n <- length(rows)
    src
}

## Columns of x (a double matrix or a source) and the rows `rows` of it
## (all when NULL), as a source.
asSource <- function(x, rows = NULL) {
    src <- if (isSource(x)) x
           else newSource("matrix", nrow(x), ncol(x), colnames(x), rownames(x),
                          storage = list(kind = "matrix", values = x))
    if (is.null(rows)) src else keepRows(src, rows)
}

## The columns of `a` followed by those of `b` (sources or matrices of the
## same rows), named `names`.
joinedSource <- function(a, b, names) {
    parts <- list(asSource(a), asSource(b))
    src <- newSource("joined columns", parts[[1L]]$n,
                     parts[[1L]]$p + parts[[2L]]$p, names, parts[[1L]]$rowNames)
    src$parts <- parts
    src
}

## The native description of a source (with its rows), and for the scan
## the threads it reads on.
sourceStorage <- function(src, threads = NULL) {
    storage <- src$storage
    storage$rows <- src$rows
    if (!is.null(threads)) storage$threads <- as.integer(threads)
    storage
}

## Threads for the checks' pass over a source, which comes before any
## setting is read: the option quill.threads, else two (reading a file
## gains little from more).
sourceThreads <- function()
    getOption("quill.threads", min(2L, defaultThreads()))
