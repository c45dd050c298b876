## Factors in formulas that go through model.matrix() (the "model" route of
## input_design.R).  A term that is one factor, character or logical column
## of the model frame (`f`, `factor(a)`) is one variable for the trees, as
## on the "columns" route (input_factors.R); interactions and the other
## terms keep the columns model.matrix() gives them in the whole formula.

## The labels of the terms that are such columns of the model frame.
factorTerms <- function(terms, mf) {
    labels <- attr(terms, "term.labels")
    labels[vapply(labels, function(label) {
        col <- mf[[label]]
        !is.null(col) && is.null(dim(col)) &&
            (is.factor(col) || is.character(col) || is.logical(col))
    }, NA)]
}

## The model-frame variables that only those terms read.  New data may
## hold levels of them that the training data lacked: they are read
## without the training levels, and model.matrix(), whose columns for them
## no tree reads, gets a stand-in.
freeFactors <- function(terms, kept) {
    f <- attr(terms, "factors")
    if (!length(kept) || !length(f)) return(character())
    inKept <- rowSums(f[, kept, drop = FALSE] != 0) > 0
    inOther <- rowSums(f[, setdiff(colnames(f), kept), drop = FALSE] != 0) > 0
    intersect(rownames(f)[inKept & !inOther], kept)
}

## The variables of the model route: the model matrix's columns, but for
## every kept term its column of the model frame, in term order.  A double
## matrix when no term is kept, else a data frame.
modelVariables <- function(mm, mf, terms, kept, data) {
    x <- modelColumns(mm, data)
    if (!length(kept)) return(x)
    labels <- attr(terms, "term.labels")
    assign <- attr(mm, "assign")[colnames(mm) != "(Intercept)"]
    pieces <- lapply(seq_along(labels), function(i) {
        if (labels[i] %in% kept)
            return(stats::setNames(list(mf[[labels[i]]]), labels[i]))
        columns <- which(assign == i)
        stats::setNames(lapply(columns, function(j) x[, j]),
                        colnames(x)[columns])
    })
    columnFrame(unlist(pieces, recursive = FALSE), rownames(x), nrow(mf))
}

## A data frame of the columns in the list `cols`, with row names when
## given.
columnFrame <- function(cols, rowNames, n)
    structure(cols, class = "data.frame",
              row.names = if (is.null(rowNames)) .set_row_names(n)
                          else rowNames)

## New data's model frame for model.matrix(): every free factor replaced by
## its first training level (FALSE for a logical), so that it codes as in
## training whatever levels the new data hold.
standInFactors <- function(mf, design) {
    for (name in design$free) {
        levels <- design$xlevels[[name]]
        mf[[name]] <- if (is.null(levels)) rep(FALSE, nrow(mf))
                      else factor(rep(levels[1L], nrow(mf)), levels = levels)
    }
    mf
}
