## What predict() does for every result class: its arguments, the new
## samples read by variable name, and the answer from the votes of the
## stored trees (tree_descent.R).

## predict() takes newdata and type only: a misnamed argument (data =,
## new_data =, as other packages call it) must not fall through to the
## stored test set's answer.
refusePredictArguments <- function(...) {
    if (!...length()) return(invisible())
    given <- names(list(...))
    name <- if (is.null(given) || !nzchar(given[1L])) "(unnamed)" else given[1L]
    stop("unknown argument ", name, " of predict(): the samples to classify ",
         "go in newdata, the kind of answer in type", call. = FALSE)
}

predictionType <- function(type) {
    choices <- c("class", "votes", "prob")
    tryCatch(match.arg(type, choices), error = function(e)
        argError("type", "must be one of ",
                 paste0('"', choices, '"', collapse = ", ")))
}

## The samples of `newdata` as a matrix of the variables the trees split on,
## and only those: they alone are read, checked and required.  A formula
## fit given a data frame reads it through its design; otherwise columns
## are taken by name (or by position when newdata has no names and all
## the fit's variables).  Missing cells are taken, infinite values not,
## as in the training data.  Factor columns take the fit's codes.
newSamples <- function(object, newdata, forest) {
    vars <- names(if (inherits(object, "quill_weights")) object$weights
                  else object$score)
    used <- splitVariables(forest)
    design <- object$design
    expands <- !is.null(design) && (design$route == "model" ||
                                    length(design$levels) > 0L)
    if (!is.null(design) && is.data.frame(newdata))
        data <- designMatrix(designReading(design, used), newdata, "newdata",
                             used)[, used, drop = FALSE]
    else if (expands)
        argError("newdata", "must be a data frame with the variables of ",
                 "the formula, which expands some of them")
    else
        data <- usedColumns(oneSampleRow(readUsedColumns(newdata, vars, used),
                                         vars, "newdata"), vars, used)
    m <- asDataMatrix(data, "newdata")
    x <- namedMatrix(mappedFactors(m, object$factors, m$vars, NULL, "newdata"))
    if (nrow(x) < 1L)
        argError("newdata", "has no samples")
    x
}

## The columns of a matrix or data frame that the trees split on, found by
## name, or by position when it has no column names.
usedColumns <- function(newdata, vars, used) {
    if (!is.matrix(newdata) && !is.data.frame(newdata))
        return(newdata)
    if (is.null(colnames(newdata))) {
        if (ncol(newdata) != length(vars))
            argError("newdata", "has no column names and ", ncol(newdata),
                     " columns, but the fit has ", length(vars),
                     " variables; name the columns")
        colnames(newdata) <- vars
    }
    absent <- setdiff(used, colnames(newdata))
    if (length(absent))
        argError("newdata", "lacks variables that the trees split on: ",
                 paste(firstOf(absent, 5L), collapse = ", "),
                 if (length(absent) > 5L) ", ...")
    if (is.data.frame(newdata)) newdata[used] else newdata[, used, drop = FALSE]
}

## Of data read where they are, the columns the trees split on, found as
## usedColumns() finds them, as a double matrix of those columns; any
## other newdata as it is.
readUsedColumns <- function(newdata, vars, used) {
    src <- inputSource(newdata, "newdata")
    if (is.null(src))
        return(newdata)
    names <- src$names
    if (is.null(names)) {
        if (src$p != length(vars))
            argError("newdata", "has no column names and ", src$p,
                     " columns, but the fit has ", length(vars),
                     " variables; name the columns")
        names <- vars
    }
    absent <- setdiff(used, names)
    if (length(absent))
        argError("newdata", "lacks variables that the trees split on: ",
                 paste(firstOf(absent, 5L), collapse = ", "),
                 if (length(absent) > 5L) ", ...")
    x <- sourceColumns(src, match(used, names), "predict()")
    dimnames(x) <- list(src$rowNames, used)
    x
}

## The matrix of asDataMatrix() with its column names set, for prediction
## (a copy of the new samples is of no account).
namedMatrix <- function(m) {
    scanColumns(m, "newdata")
    x <- m$x
    colnames(x) <- m$vars
    x
}

## Votes, vote shares, or the class of the largest share divided by the
## class's vote divisor; a tie goes to the first class in level order.
forestAnswer <- function(votes, type, trees, divisor) {
    if (type == "votes") return(votes)
    share <- votes / trees
    if (type == "prob") return(share)
    best <- rep.int(1L, nrow(share))
    top <- share[, 1L] / divisor[1L]
    for (k in seq_len(ncol(share))[-1L]) {
        score <- share[, k] / divisor[k]
        better <- score > top
        best[better] <- k
        top[better] <- score[better]
    }
    classes <- colnames(votes)
    stats::setNames(factor(classes[best], levels = classes), rownames(votes))
}
