## bigmemory's big.matrix, of double, integer, short, char or float cells.
## A file-backed one (not separated, not a sub-matrix) is read from its
## backing file by the native code, which bigmemory stores column after
## column (its missing cells: integer NA, -32768 for short, -128 for char);
## workers of a future plan that see the file read it directly.  Any
## other (in shared or private memory, separated, a sub-matrix) is read
## through bigmemory's `[` a block of columns at a time, and workers of a
## future plan receive their blocks.

bigMatrixSource <- function(x, arg) {
    type <- bigmemory::typeof(x)
    cell <- c(double = "f64", float = "f32", integer = "i32", short = "i16",
              char = "i8")[type]
    if (is.na(cell))
        argError(arg, "is a big.matrix of ", type, " cells, which are no ",
                 "numbers quill can read")
    dims <- dim(x)
    names <- dimnames(x)
    read <- function(rows, columns) {
        block <- x[rows, columns, drop = FALSE]
        storage.mode(block) <- "double"
        dimnames(block) <- NULL
        block
    }
    kind <- paste("big.matrix of", type, "cells")
    if (!bigmemory::is.filebacked(x) || bigmemory::is.separated(x) ||
        bigmemory::is.sub.big.matrix(x))
        return(newSource(kind, dims[1L], dims[2L], names[[2L]], names[[1L]],
                         read = read))
    path <- normalizePath(file.path(bigmemory::dir.name(x), bigmemory::file.name(x)),
                          mustWork = FALSE)
    storage <- list(kind = "file", path = path, type = unname(cell),
                 nrow = as.double(dims[1L]), ncol = as.double(dims[2L]),
                 na = switch(type, integer = NA_integer_, short = -32768L,
                             char = -128L),
                 float_na = FALSE, code = NULL)
    newSource(kind, dims[1L], dims[2L], names[[2L]], names[[1L]], storage = storage,
              local = TRUE)
}
