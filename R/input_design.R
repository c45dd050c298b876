## How a formula turns a data frame into the variables of the trees, and
## how the same variables are read again from new data.
##
## Two routes give the same matrix as model.matrix() without its intercept
## column.  A right side that only adds and removes column names (and `.`)
## is read column by column ("columns"): terms() and model.frame() run out
## of protection stack at about 20,000 variables, and wide data are the
## point of the package.  Any other right side (interactions,
## transformations, functions of columns) goes through model.frame() and
## model.matrix() ("model").  A factor, character or logical column is one
## variable on either route (input_factors.R, input_factor_terms.R); matrix
## columns and other classes are expanded by model.matrix(), one column at
## a time on the first route.

## The term set of a right side of names, `.`, `+`, `-` and `( )`, with the
## intercept; NULL when it holds anything else.  `-` removes the terms of
## its right operand, as terms() does.
plainTerms <- function(rhs, dotColumns) {
    intercept <- TRUE
    termSet <- function(e, sign) {
        if (is.name(e)) {
            name <- as.character(e)
            return(if (name == ".") dotColumns else name)
        }
        if (is.numeric(e) && length(e) == 1L && e %in% c(0, 1)) {
            intercept <<- (e == 1) == (sign > 0)
            return(character())
        }
        if (!is.call(e)) return(NULL)
        op <- e[[1L]]
        if (identical(op, as.name("(")) && length(e) == 2L)
            return(termSet(e[[2L]], sign))
        if (identical(op, as.name("+"))) {
            parts <- lapply(e[-1L], termSet, sign)
            if (any(vapply(parts, is.null, NA))) return(NULL)
            return(unique(unlist(parts, use.names = FALSE)))
        }
        if (identical(op, as.name("-"))) {
            if (length(e) == 2L) {
                removed <- termSet(e[[2L]], -sign)
                return(if (is.null(removed)) NULL else character())
            }
            kept <- termSet(e[[2L]], sign)
            removed <- termSet(e[[3L]], -sign)
            if (is.null(kept) || is.null(removed)) return(NULL)
            return(setdiff(kept, removed))
        }
        NULL
    }
    columns <- termSet(rhs, 1L)
    if (is.null(columns)) NULL
    else list(columns = as.character(columns), intercept = intercept)
}

## The samples that `subset` (evaluated in the data, as model.frame() does)
## keeps, as row numbers.
subsetRows <- function(subset, data, env, n) {
    if (is.null(subset)) return(NULL)
    keep <- eval(subset, data, env)
    if (is.logical(keep)) {
        if (length(keep) != n)
            argError("subset", "has ", length(keep), " values but data has ",
                     n, " rows")
        return(which(keep & !is.na(keep)))
    }
    if (!is.numeric(keep) || anyNA(keep))
        argError("subset", "must be logical or row numbers")
    seq_len(n)[keep]
}

## What na.action asks for, as one of "keep" (the default: missing cells
## go to the trees, which grow on them), "refuse", "omit" or "exclude";
## NULL for a function of the user's own, which only model.frame() can
## apply.
naMode <- function(na.action) {
    if (is.null(na.action)) return("keep")
    if (is.character(na.action) && length(na.action) == 1L)
        na.action <- get(na.action, mode = "function", envir = parent.frame(2L))
    if (!is.function(na.action))
        argError("na.action", "must be a function such as na.omit")
    known <- list(keep = stats::na.pass, refuse = stats::na.fail,
                  omit = stats::na.omit, exclude = stats::na.exclude)
    for (i in seq_along(known))
        if (identical(na.action, known[[i]])) return(names(known)[i])
    NULL
}

naRefused <- function(columns, arg)
    argError(arg, "contains NA or NaN values (columns ",
             paste(firstOf(columns, 5L), collapse = ", "),
             if (length(columns) > 5L) ", ...", "), which na.action = ",
             "na.fail refuses; without na.action the trees take them as ",
             "missing cells, and na.omit leaves those samples out")

## A sample without a label is refused whatever na.action does with
## missing cells (a label that na.omit drops is never seen here).
refuseUnlabelled <- function(y, rowNames)
    if (is.null(dim(y)) && length(y) == length(rowNames))
        refuseMissingLabels(y, rowNames, "the response of formula",
                            "; na.action = na.omit leaves those samples out")

## The variables of `formula` in `data` as a list: x (a double matrix), y
## (the labels), the design to read new data with, and the rows left out
## for missing values (NULL when none).
formulaDesign <- function(formula, data, subset = NULL, na.action = NULL,
                          xArg = "data") {
    if (!inherits(formula, "formula") || length(formula) != 3L)
        argError("formula", "must have the form labels ~ variables")
    env <- environment(formula)
    if (is.null(env)) env <- parent.frame()
    if (!is.null(data) && !is.data.frame(data) && !is.environment(data) &&
        !is.list(data))
        argError(xArg, "must be a data frame")
    mode <- naMode(na.action)
    labels <- all.vars(formula[[2L]])
    if (is.data.frame(data))
        refuseUnreadableColumns(data, formulaColumns(formula, data), xArg)
    plan <- NULL
    if (is.data.frame(data) && !is.null(mode)) {
        dotColumns <- setdiff(names(data), all.vars(formula[[2L]]))
        plan <- plainTerms(formula[[3L]], dotColumns)
        if (!is.null(plan) && !all(plan$columns %in% names(data)))
            plan <- NULL
    }
    if (is.null(plan))
        return(modelDesign(formula, data, subset, na.action, mode, env, xArg))
    refuseLabelsOnRight(labels, stats::setNames(as.list(plan$columns),
                                                plan$columns))
    rows <- subsetRows(subset, data, env, nrow(data))
    y <- eval(formula[[2L]], data, env)
    if (!is.null(rows) && length(y) == nrow(data)) y <- y[rows]
    columnDesign(plan, data, y, rows, mode, xArg)
}

## The columns of `data` that `formula` reads, by position: every one for
## a `.`, else those the formula names.
formulaColumns <- function(formula, data) {
    if ("." %in% all.names(formula[[3L]])) seq_along(data)
    else which(names(data) %in% all.vars(formula))
}

## A formula reads a column by its name: a column without one cannot be
## read, and of two columns under one name only the first would be, so the
## other would be dropped without a word.
refuseUnreadableColumns <- function(data, columns, arg) {
    names <- names(data)[columns]
    empty <- columns[is.na(names) | !nzchar(names)]
    if (length(empty))
        argError(arg, "column ", empty[1L], " has no name, and a formula ",
                 "reads columns by name (`.` too): name it")
    twice <- unique(names[duplicated(names)])
    if (length(twice))
        argError(arg, "has more than one column named ",
                 paste(firstOf(twice, 5L), collapse = ", "),
                 if (length(twice) > 5L) ", ...",
                 "; a formula would read only the first: name the columns ",
                 "uniquely")
}

## A right side that reads a variable of the left side hands the labels to
## the trees, which then split on the labels themselves.  `termVariables`
## names, per term, the variables it reads.
refuseLabelsOnRight <- function(labels, termVariables) {
    leaks <- vapply(termVariables, function(v) any(v %in% labels), NA)
    if (!any(leaks)) return(invisible())
    read <- intersect(labels, unlist(termVariables[leaks]))
    argError("formula", "the right side reads the labels (",
             paste(read, collapse = ", "), ") in ",
             paste(firstOf(names(termVariables)[leaks], 5L), collapse = ", "),
             "; the trees would split on the labels themselves: leave ",
             if (length(read) > 1L) "them" else "it",
             " out of the right side")
}

## The "columns" route.
columnDesign <- function(plan, data, y, rows, mode, xArg) {
    if (!length(plan$columns))
        argError("formula", "names no variables on the right of ~")
    omitted <- NULL
    if (mode == "refuse") {
        withNA <- naColumns(data, plan$columns, rows)
        if (length(withNA))
            naRefused(withNA, xArg)
    } else if (mode != "keep") {
        lost <- naRows(data, plan$columns, rows)
        if (length(y) == length(lost)) lost <- lost | is.na(y)
        if (any(lost)) {
            kept <- if (is.null(rows)) seq_along(lost) else rows
            omitted <- structure(kept[lost], class = mode)
            names(omitted) <- row.names(data)[kept[lost]]
            rows <- kept[!lost]
            y <- y[!lost]
        }
    }
    refuseUnlabelled(y, row.names(data)[if (is.null(rows)) seq_len(nrow(data))
                                        else rows])
    design <- list(route = "columns", columns = plan$columns,
                   intercept = plan$intercept, levels = list(), outputs = list())
    built <- readColumns(design, data, rows, xArg, training = TRUE)
    list(x = built$x, y = y, design = built$design, omitted = omitted)
}

## Which samples (of `rows`, or all) miss a value in one of the columns.
naRows <- function(data, columns, rows) {
    n <- if (is.null(rows)) nrow(data) else length(rows)
    lost <- logical(n)
    for (col in .subset(data, columns)) {
        col <- pickRows(col, rows)
        if (anyNA(col))
            lost <- lost | if (is.null(dim(col))) is.na(col)
                           else rowSums(is.na(col)) > 0
    }
    lost
}

## The columns, of those named, that miss a value in the samples `rows`
## (all when NULL).
naColumns <- function(data, columns, rows)
    columns[vapply(.subset(data, columns), function(col)
        anyNA(pickRows(col, rows)), NA)]

## The samples `rows` (all when NULL) of a column, which may be a matrix.
pickRows <- function(col, rows) {
    if (is.null(rows)) col
    else if (is.null(dim(col))) col[rows]
    else col[rows, , drop = FALSE]
}

## Reads the design's columns from `data`: plain numeric ones in one copy,
## factor, character and logical ones as they are, the others through
## model.matrix(), in formula order: a double matrix, or a data frame when
## it holds factors.  On training data the levels of the expanded columns
## are recorded in the design.
readColumns <- function(design, data, rows, arg, training = FALSE) {
    columns <- design$columns
    refuseUnreadableColumns(data, which(names(data) %in% columns), arg)
    absent <- setdiff(columns, names(data))
    if (length(absent))
        argError(arg, "lacks the variables ",
                 paste(firstOf(absent, 5L), collapse = ", "),
                 if (length(absent) > 5L) ", ...")
    kind <- nonNumericColumns(data, columns, logicals = FALSE)
    kept <- names(kind)[kind %in% c(factorKinds, "logical")]
    plain <- if (length(kind)) setdiff(columns, names(kind)) else columns
    x <- frameMatrix(data, plain, rows)
    if (!length(kind)) return(list(x = x, design = design))
    blocks <- list()
    for (name in setdiff(names(kind), kept)) {
        frame <- data[name]
        if (!is.null(rows)) frame <- frame[rows, , drop = FALSE]
        block <- expandColumn(name, frame, design$levels[[name]], arg,
                              training)
        if (training) {
            design$levels[name] <- list(block$levels)
            design$outputs[name] <- list(colnames(block$x))
        }
        blocks[[name]] <- block$x
    }
    if (length(kept))
        return(list(x = keptFrame(columns, x, plain, kept, blocks, data, rows,
                                  training),
                    design = design))
    pieces <- lapply(columns, function(name)
        if (name %in% plain) x[, name, drop = FALSE] else blocks[[name]])
    all <- do.call(cbind, pieces)
    rownames(all) <- rownames(x)
    list(x = all, design = design)
}

## The columns of readColumns() as a data frame, in formula order: the
## plain ones from their matrix `x`, the kept ones from the data (training
## factors without their unused levels, as model.frame() reads them), the
## expanded ones from their blocks.
keptFrame <- function(columns, x, plain, kept, blocks, data, rows, training) {
    at <- match(columns, plain)
    pieces <- lapply(seq_along(columns), function(i) {
        name <- columns[i]
        if (!is.na(at[i])) return(stats::setNames(list(x[, at[i]]), name))
        if (name %in% kept) {
            col <- pickRows(data[[name]], rows)
            if (training && is.factor(col)) col <- droplevels(col)
            return(stats::setNames(list(col), name))
        }
        block <- blocks[[name]]
        stats::setNames(lapply(seq_len(ncol(block)), function(j) block[, j]),
                        colnames(block))
    })
    columnFrame(unlist(pieces, recursive = FALSE), rownames(x), nrow(x))
}

## One non-numeric column as model.matrix() codes it next to an intercept.
## On training data its levels are taken from the data (and a column of
## one value, or none, refused, as model.matrix() cannot code it); on new
## data the training levels are used.  A missing value is missing in every
## column it becomes.
expandColumn <- function(name, frame, levels, arg, training) {
    values <- frame[[1L]]
    present <- if (is.null(dim(values))) unique(values[!is.na(values)])
    if (training && is.null(dim(values)) && length(present) < 2L)
        argError(arg, "column ", name,
                 if (length(present)) " has a single value"
                 else " is missing in every sample",
                 ", so it cannot separate the samples; leave it out of the ",
                 "formula")
    form <- stats::reformulate(sprintf("`%s`", name))
    xlev <- if (!training && !is.null(levels))
                stats::setNames(list(levels), name)
    mf <- tryCatch(stats::model.frame(form, frame, xlev = xlev,
                                      drop.unused.levels = training,
                                      na.action = stats::na.pass),
                   error = function(e) argError(arg, conditionMessage(e)))
    mm <- stats::model.matrix(attr(mf, "terms"), mf)
    list(x = mm[, -1L, drop = FALSE],
         levels = stats::.getXlevels(attr(mf, "terms"), mf)[[name]])
}

## The "model" route: model.frame() applies subset and na.action (missing
## cells are kept unless na.action says otherwise).
modelDesign <- function(formula, data, subset, na.action, mode, env, xArg) {
    args <- list(formula = formula, data = data, drop.unused.levels = TRUE,
                 na.action = if (is.null(mode) || mode %in% c("omit", "exclude"))
                                 na.action else stats::na.pass)
    if (!is.null(subset)) args$subset <- subset
    mf <- tryCatch(do.call(stats::model.frame, args), error = function(e)
        argError("formula", conditionMessage(e),
                 if (grepl("protect", conditionMessage(e)))
                     paste0("; model.frame() cannot hold this many ",
                            "variables: name the columns, or leave the ",
                            "transformations and interactions out")))
    terms <- attr(mf, "terms")
    if (attr(terms, "response") != 1L)
        argError("formula", "needs the labels on the left of ~")
    if (!is.null(attr(terms, "offset")))
        argError("formula", "has an offset(), which classification trees ",
                 "have no use for (model.matrix() would drop it): leave it ",
                 "out")
    design <- list(route = "model", terms = stats::delete.response(terms),
                   xlevels = stats::.getXlevels(terms, mf))
    design$kept <- factorTerms(design$terms, mf)
    design$free <- freeFactors(design$terms, design$kept)
    for (label in design$kept)
        if (!is.logical(mf[[label]]))
            refuseUnorderable(levelNumbers(mf[[label]]), label, xArg)
    mm <- stats::model.matrix(terms, mf)
    design$contrasts <- attr(mm, "contrasts")
    design$termColumns <- termColumns(design$terms, mm, design$kept)
    refuseLabelsOnRight(all.vars(formula[[2L]]),
                        lapply(design$termColumns, `[[`, "variables"))
    x <- modelVariables(mm, mf, design$terms, design$kept, data)
    if (!ncol(x))
        argError("formula", "names no variables on the right of ~")
    if (identical(mode, "refuse") && anyNA(x))
        naRefused(names(which(vapply(as.data.frame(x), anyNA, NA))), xArg)
    y <- unname(stats::model.response(mf))
    refuseUnlabelled(y, row.names(mf))
    list(x = x, y = y, design = design, omitted = attr(mf, "na.action"))
}

## A model matrix without its intercept column, with row names only where
## the data had names of their own (as on the "columns" route).
modelColumns <- function(mm, data) {
    x <- mm[, colnames(mm) != "(Intercept)", drop = FALSE]
    if (!is.character(attr(data, "row.names"))) rownames(x) <- NULL
    storage.mode(x) <- "double"
    x
}

## The design's variables read from new data (test samples, or samples to
## predict), with the levels and codings of the training data.  Missing
## cells stay missing: the trees send them down the side they recorded.
designMatrix <- function(design, data, arg, used = NULL) {
    if (!is.data.frame(data) && !is.list(data))
        argError(arg, "must be a data frame holding the variables of the ",
                 "formula")
    if (design$route == "columns")
        return(readColumns(design, data, NULL, arg)$x)
    if (is.data.frame(data))
        refuseUnreadableColumns(data, which(names(data) %in%
                                            all.vars(design$terms)), arg)
    if (!is.null(used) && is.data.frame(data))
        data <- standIns(design, data, used, arg)
    xlev <- design$xlevels[setdiff(names(design$xlevels), design$free)]
    mf <- tryCatch(stats::model.frame(design$terms, data, xlev = xlev,
                                      na.action = stats::na.pass),
                   error = function(e) argError(arg, conditionMessage(e)))
    mm <- stats::model.matrix(design$terms, standInFactors(mf, design),
                              contrasts.arg = design$contrasts)
    modelVariables(mm, mf, design$terms, design$kept, data)
}

## The columns of every term (its label for a kept factor term, else its
## model-matrix columns), with the variables each reads.
termColumns <- function(terms, mm, kept) {
    labels <- attr(terms, "term.labels")
    assign <- attr(mm, "assign")
    lapply(stats::setNames(seq_along(labels), labels), function(i)
        list(columns = if (labels[i] %in% kept) labels[i]
                       else colnames(mm)[assign == i],
             variables = all.vars(str2lang(labels[i]))))
}

## The model route builds its model frame from every variable of the
## formula; a variable that feeds only columns no tree reads may be absent
## from new data, and a stand-in value (0, or the first training level of
## a factor) takes its place.  A variable that the trees need must be there.
standIns <- function(design, data, used, arg) {
    terms <- design$termColumns
    needed <- unique(unlist(lapply(terms, function(t)
        if (any(t$columns %in% used)) t$variables)))
    absent <- setdiff(unique(unlist(lapply(terms, `[[`, "variables"))),
                      names(data))
    lacking <- intersect(absent, needed)
    if (length(lacking))
        argError(arg, "lacks the variables ",
                 paste(firstOf(lacking, 5L), collapse = ", "),
                 if (length(lacking) > 5L) ", ...",
                 ", which the trees read")
    for (name in absent) {
        levels <- design$xlevels[[name]]
        data[[name]] <- if (is.null(levels)) rep(0, nrow(data))
                        else factor(rep(levels[1L], nrow(data)), levels = levels)
    }
    data
}

## The design narrowed to the data columns whose variables are `used`, on
## the "columns" route (the "model" route gives the others stand-ins).
designReading <- function(design, used) {
    if (design$route != "columns") return(design)
    outputs <- design$outputs
    read <- vapply(design$columns, function(name)
        if (is.null(outputs[[name]])) name %in% used
        else any(outputs[[name]] %in% used), NA)
    design$columns <- design$columns[read]
    design
}
