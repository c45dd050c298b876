## Shadow variables: permuted copies of the columns, the null that every
## variable's evidence is measured against (selection_evidence.R).  Each
## copy is permuted once over all samples, before any run: a variable
## without signal that follows the labels by chance in these samples does
## so in every run, and a shadow permuted once does the same.

## The data and their shadows side by side, from R's generator in the
## calling process: which columns are copied (`count` drawn at random when
## that is fewer than the columns, else every column in turn, as often as
## it takes), then every copy permuted over all samples, column after
## column.  The copies are made in the one matrix that holds the data too,
## so that the shadows, ten times the data by default, are never held
## twice; data read where they are stay there, beside a matrix of their
## shadows, drawn alike.  The shadow of a factor column is a factor of its
## permuted level numbers (copiedFactors()), and the data with their
## shadows are coded from those, so that the trees order a shadow's levels
## by the labels as they order the original's.
shadowedData <- function(d, count) {
    p <- d$p
    source <- if (count < p) sort(sample.int(p, count))
              else rep_len(seq_len(p), count)
    names <- c(d$vars, shadowNames(count, d$vars))
    if (is.null(d$x))
        return(madeTraining(joinedSource(d$source, permuteColumns(
            sourceColumns(d$source, source, "the shadows")), names), d$y, names))
    x <- d$x[, c(seq_len(p), source), drop = FALSE]
    n <- nrow(x)
    level <- match(d$vars[source], names(d$factors))
    for (k in seq_along(source)) {
        if (!is.na(level[k]))
            x[, p + k] <- d$factors[[level[k]]]$index
        x[, p + k] <- x[sample.int(n), p + k]
    }
    colnames(x) <- NULL
    if (!length(d$factors))
        return(madeTraining(x, d$y, names))
    at <- which(!is.na(level))
    copies <- x[, p + at, drop = FALSE]
    colnames(copies) <- names[p + at]
    recodedTraining(x, d$y, names, c(d$factors,
                                     copiedFactors(d$factors, d$vars[source[at]], copies)))
}

## Every column of `m` permuted over its rows, column after column.
permuteColumns <- function(m) {
    n <- nrow(m)
    for (k in seq_len(ncol(m)))
        m[, k] <- m[sample.int(n), k]
    m
}

## Names no real variable has: "shadow1", "shadow2", ..., with as many
## leading dots as it takes to be unique.
shadowNames <- function(count, vars) {
    prefix <- "shadow"
    repeat {
        nm <- paste0(prefix, seq_len(count))
        if (!any(nm %in% vars))
            return(nm)
        prefix <- paste0(".", prefix)
    }
}

## For every real variable and then every shadow, the number of shadows
## that scored at least as high in this run, a shadow not counting itself
## (0: it beat them all).  Real variables and shadows are so measured
## alike.
shadowsAhead <- function(score, vars, shadowVars) {
    shadowScore <- sort(unname(score[shadowVars]))
    all <- unname(score[c(vars, shadowVars)])
    ahead <- length(shadowScore) - findInterval(all, shadowScore,
                                                left.open = TRUE)
    ahead - rep(c(0L, 1L), c(length(vars), length(shadowVars)))
}
