## Integer and logical matrices in memory.  The screen and the checks read
## them as they are stored, converting a block of columns at a time to
## doubles (NA to a missing cell, FALSE and TRUE to 0 and 1), so that the
## data are never held twice; the stages that need few columns convert
## those.

wholeMatrixSource <- function(x) {
    newSource(paste(typeof(x), "matrix"), nrow(x), ncol(x), colnames(x),
              rownames(x), storage = list(kind = "matrix", values = x))
}
