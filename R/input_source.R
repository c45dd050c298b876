## Data read where they are.  Besides a double matrix in memory (read in
## place, input_training.R) the procedures take data that a copy as one
## double matrix would not suit: integer and logical matrices, bigstatsr's
## file-backed matrices (FBM, FBM.code256), bigmemory's big.matrix, and
## Matrix's sparse column matrices.  Each kind becomes a source: what the
## native code needs to read blocks of its columns (`spec`, see
## src/faces/screen/column_spec.h), or, for data only R can read, a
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
##   spec   the native description, or NULL when only R can read the data
##   read   for those, function(rows, columns) giving a double matrix
##   rows   NULL, or the stored rows read (1-based, ascending): a fold's
##   local  TRUE when another process can read spec by itself (a file)
##   object what the user gave, for reading it through R
## A source of joined columns (the data and their shadows) holds `parts`,
## sources of their own, instead of spec and read.

newSource <- function(kind, n, p, names, rowNames, spec = NULL, read = NULL,
                      local = FALSE)
    structure(list(kind = kind, n = as.integer(n), p = as.integer(p),
                   names = names, rowNames = rowNames, spec = spec,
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
                          spec = list(kind = "matrix", values = x))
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
sourceSpec <- function(src, threads = NULL) {
    spec <- src$spec
    spec$rows <- src$rows
    if (!is.null(threads)) spec$threads <- as.integer(threads)
    spec
}

## Threads for the checks' pass over a source, which comes before any
## setting is read: the option quill.threads, else two (reading a file
## gains little from more).
sourceThreads <- function()
    getOption("quill.threads", min(2L, defaultThreads()))

## The columns `columns` (1-based) of a source as a double matrix of its
## rows, without names; `what` says in a refusal which stage reads them.
sourceColumns <- function(src, columns, what = "these columns") {
    columns <- as.integer(columns)
    checkColumnMemory(src, length(columns), what)
    if (!is.null(src$parts))
        return(partColumns(src, columns, what))
    if (is.null(src$spec))
        return(src$read(sourceRowsRead(src), columns))
    .Call(quill_read_columns, sourceSpec(src), columns)
}

## Columns of a source of parts, read part by part, in the order asked.
partColumns <- function(src, columns, what) {
    out <- matrix(0, src$n, length(columns))
    first <- 0L
    for (part in src$parts) {
        at <- which(columns > first & columns <= first + part$p)
        if (length(at))
            out[, at] <- sourceColumns(part, columns[at] - first, what)
        first <- first + part$p
    }
    out
}

## A double matrix of these columns must fit in this machine's memory;
## beyond it R would grow until the system ends it.
checkColumnMemory <- function(src, count, what, memory = NULL) {
    bytes <- 8 * as.double(src$n) * count
    if (bytes < 2^28) return(invisible())
    if (is.null(memory)) memory <- machineMemory()
    if (!is.na(memory) && bytes > memory / 2)
        stop(what, " would read ", format(count, big.mark = ","), " columns of the ",
             src$kind, " (", byteText(bytes), " as doubles) into memory, more ",
             "than half of the ", byteText(memory), " this machine has; let the ",
             "screen keep fewer (zoom_size) or take fewer variables", call. = FALSE)
}

## The scan of every column of a source (see scanColumns()), part by part
## for joined columns, in blocks read by R for data only R can read.
scanSource <- function(src) {
    if (!is.null(src$parts)) {
        scans <- lapply(src$parts, scanSource)
        firsts <- cumsum(c(0L, vapply(src$parts, `[[`, 1L, "p")))
        return(joinedScans(scans, firsts))
    }
    if (!is.null(src$spec))
        return(.Call(quill_scan_columns, sourceSpec(src, sourceThreads())))
    blocks <- readBlocks(src, seq_len(src$p))
    scans <- lapply(blocks, function(b)
        .Call(quill_scan_columns, src$read(sourceRowsRead(src), b)))
    joinedScans(scans, c(0L, cumsum(lengths(blocks))))
}

joinedScans <- function(scans, firsts) {
    listed <- function(name)
        unlist(Map(function(s, f) s[[name]] + f, scans, firsts[seq_along(scans)]),
               use.names = FALSE)
    list(non_finite = firstOf(listed("non_finite"), 6L),
         constant = unlist(lapply(scans, `[[`, "constant"), use.names = FALSE),
         infinite = firstOf(listed("infinite"), 6L),
         missing = unlist(lapply(scans, `[[`, "missing"), use.names = FALSE))
}

sourceRowsRead <- function(src)
    if (is.null(src$rows)) seq_len(src$n) else src$rows

## The columns split into blocks that R reads at once: about 64 MB of
## doubles each.
readBlocks <- function(src, columns) {
    width <- max(1L, as.integer(2^23 %/% max(1, src$n)))
    split(columns, (seq_along(columns) - 1L) %/% width)
}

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
    if (!isSource(x) || !is.null(x$spec) || future::nbrOfWorkers() <= 1L ||
        inherits(future::plan("next"), "multicore"))
        return(invisible())
    argError(arg, "is a ", x$kind, " in memory, which the workers of this future ",
             "plan cannot read; use a file-backed big.matrix, or ",
             "plan(sequential) or plan(multicore)")
}
