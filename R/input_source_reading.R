## Reading a source (input_source.R): some of its columns into a double
## matrix, after a check that they fit in memory, and the checks' scan of
## every column.

## The columns `columns` (1-based) of a source as a double matrix of its
## rows, without names; `what` says in a refusal which stage reads them.
sourceColumns <- function(src, columns, what = "these columns") {
    columns <- as.integer(columns)
    checkColumnMemory(src, length(columns), what)
    if (!is.null(src$parts))
        return(partColumns(src, columns, what))
    if (is.null(src$storage))
        return(src$read(sourceRowsRead(src), columns))
    .Call(quill_read_columns, sourceStorage(src), columns)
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

## A double matrix of these columns must fit in the memory available
## (checkMemory(), against the call's reading that the source keeps);
## beyond it R would grow until the system ends it.
checkColumnMemory <- function(src, count, what, memory = src$memory) {
    bytes <- 8 * as.double(src$n) * count
    checkMemory(needOf(c(columns = bytes), function(part) list(
        what = sprintf("reading %s columns of the %s as doubles for %s",
                       countText(count), src$kind, what),
        lower = "let the screen keep fewer (zoom_size) or take fewer variables")),
        memory)
}

## The scan of every column of a source (see scanColumns()), part by part
## for joined columns, in blocks read by R for data only R can read.
scanSource <- function(src) {
    if (!is.null(src$parts)) {
        scans <- lapply(src$parts, scanSource)
        firsts <- cumsum(c(0L, vapply(src$parts, `[[`, 1L, "p")))
        return(joinedScans(scans, firsts))
    }
    if (!is.null(src$storage))
        return(.Call(quill_scan_columns, sourceStorage(src, sourceThreads())))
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
