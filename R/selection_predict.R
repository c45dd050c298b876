## predict() for quill_selection: the final forest on the selected columns.

## The forest grew on the selected variables only; newdata may hold all the
## variables of the data (matched by name when it has column names, else
## by position) and is cut to the selected ones.
predict.quill_selection <- function(object, newdata,
                                    type = c("class", "votes", "prob"),
                                    ...) {
    refusePredictArguments(...)
    validateSelection(object)
    if (!length(object$selected))
        argError("object", "selected no variable, so it holds no forest to ",
                 "predict with")
    if (is.null(object$forest))
        argError("object", "holds no forest: it was made with ",
                 "keep_forest = FALSE")
    if (missing(newdata))
        argError("newdata", "is missing: give the samples to classify")
    stats::predict(object$forest, selectedColumns(newdata, object), type = type)
}

## Only the columns are picked here; the values are the forest's to check.
## A data frame for a formula fit is first read through its design, on the
## columns of the selected variables.
selectedColumns <- function(newdata, object) {
    if (!is.null(object$design) && is.data.frame(newdata))
        newdata <- designMatrix(designReading(object$design, object$selected),
                                newdata, "newdata", object$selected)
    vars <- names(object$weights$weights)
    newdata <- readUsedColumns(newdata, vars, object$selected)
    if (!is.matrix(newdata) && !is.data.frame(newdata))
        argError("newdata", "must be a matrix or a data frame")
    if (is.null(colnames(newdata))) {
        if (ncol(newdata) != length(vars))
            argError("newdata", "has ", ncol(newdata), " columns but the ",
                     "data had ", length(vars), " (without column names ",
                     "they are matched by position)")
        colnames(newdata) <- vars
    }
    lacking <- setdiff(object$selected, colnames(newdata))
    if (length(lacking))
        argError("newdata", "lacks selected variables: ",
                 paste(firstOf(lacking, 5L), collapse = ", "),
                 if (length(lacking) > 5L) ", ...")
    newdata[, object$selected, drop = FALSE]
}
