## Matrix's sparse matrices.  A dgCMatrix is read from its slots (i, p, x):
## the native code makes a block of its columns dense at a time, the cells
## it does not store being 0, so the data are never dense as a whole.  Any
## other sparse Matrix is turned into one first (a copy of its stored
## cells only); a dense Matrix is refused, as.matrix() being the copy it
## would take.

sparseMatrixSource <- function(x, arg) {
    if (!methods::is(x, "sparseMatrix"))
        argError(arg, "is a dense ", class(x)[1L], "; give as.matrix(", arg,
                 ") or a sparse matrix")
    if (!methods::is(x, "dgCMatrix"))
        x <- methods::as(methods::as(methods::as(x, "dMatrix"), "generalMatrix"),
                         "CsparseMatrix")
    dims <- x@Dim
    storage <- list(kind = "sparse", i = x@i, p = x@p, x = x@x, nrow = dims[1L],
                 ncol = dims[2L])
    newSource("sparse matrix", dims[1L], dims[2L], x@Dimnames[[2L]],
              x@Dimnames[[1L]], storage = storage)
}
