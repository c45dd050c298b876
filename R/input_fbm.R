## bigstatsr's file-backed matrices (FBM): double, float, integer,
## unsigned short and unsigned char cells, and the byte-coded FBM.code256,
## whose bytes stand for the 256 values of its code table (genotypes coded
## as 0, 1, 2 and NA, for instance).  The native code reads the backing
## file itself, a block of columns at a time, from its fields ($bk,
## $type_chr, $nrow, $ncol, $code256): no part of bigstatsr is called, and
## workers of a future plan that see the same file read it directly.
## Missing cells (integer NA, bigstatsr's float NA, a code of NA) are
## missing.

fbmSource <- function(x, arg) {
    type <- x$type_chr
    code <- if (methods::is(x, "FBM.code256")) as.double(x$code256)
    cell <- c(double = "f64", float = "f32", integer = "i32",
              "unsigned short" = "u16", "unsigned char" = "u8", raw = "u8")[type]
    if (is.na(cell))
        argError(arg, "is an FBM of ", type, " cells, which quill cannot read")
    if (type == "raw" && is.null(code))
        argError(arg, "is an FBM of raw bytes, which are no numbers; give it ",
                 "the table of the values they stand for (bigstatsr::add_code256())")
    if (!is.null(code) && length(code) != 256L)
        argError(arg, "its code table must hold 256 values, not ", length(code))
    path <- normalizePath(x$bk, mustWork = FALSE)
    if (!file.exists(path))
        argError(arg, "its backing file ", path, " does not exist")
    storage <- list(kind = "file", path = path, type = unname(cell),
                 nrow = as.double(x$nrow), ncol = as.double(x$ncol),
                 na = if (type == "integer") NA_integer_,
                 float_na = type == "float", code = code)
    newSource(if (is.null(code)) paste("FBM of", type, "cells") else "FBM.code256",
              x$nrow, x$ncol, NULL, NULL, storage = storage, local = TRUE)
}
