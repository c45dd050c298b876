## Factor columns as the trees read them: one variable each, one number per
## sample.  A split cuts the sorted values of its variable, so the number
## must sort the levels in an order worth cutting.
##
## An ordered factor has its order: a sample's number is its level's place
## in it.  An unordered factor (a character column is read as factor()
## reads it) gets an order from the class labels of the training samples:
## with two classes the share of the second class among a level's samples,
## by which the best split of the levels is one cut; with more classes the
## level's class shares projected on their first principal component,
## weighted by the level counts (the direction in which the levels' class
## mixes differ most).
##
## A factor of few levels, at most 1 + log2(n - 1) with training samples
## among n samples, takes the order of its levels' shares over all the
## training samples: its number is its level's rank.  A split on it then
## chooses among at most 2^(L - 1) partitions of its L levels, no more than
## the n - 1 cuts of a numeric column, so that chance favours it no more
## than a numeric column.  With more levels that no longer holds: the
## shares of levels of a few samples each follow the labels by chance, the
## trees split on them, and such a factor without signal ranked above
## variables with signal (bench/search/factor-codes.R).  So a training
## sample's number is then its level's shares over the samples of that
## level before it in a random order of the training samples, never its
## own label, counting one more sample spread over the classes in the
## shares of all of them, so that a level of few samples stays near those.
##
## New samples (test data, predict()) take their level's rank, or its
## shares over all training samples.  A level the training samples lack
## reads as a missing cell where the number is a rank (or a place in an
## ordered factor's order) and as the shares of all training samples where
## it is a share, as every level's first training sample does.  Logical
## columns are numbers, 0 and 1: a variable of two values splits one way
## only.

## Pseudo-samples added to every level's class counts.
levelPrior <- 1

## A factor or character column as its labels, whether they are ordered, and
## every sample's level number (NA for a missing cell, and for a level
## labelled NA).
levelNumbers <- function(col) {
    f <- if (is.factor(col)) col else factor(col)
    labels <- levels(f)
    index <- as.integer(f)
    index[is.na(labels[index])] <- NA_integer_
    list(labels = labels, ordered = is.ordered(f), index = index)
}

## A factor the training samples cannot order: all of them in one level, or
## (unordered) every sample in a level of its own, whose share no other
## sample informs.
refuseUnorderable <- function(f, name, arg) {
    seen <- tabulate(f$index, length(f$labels))
    if (sum(seen > 0L) == 1L)
        argError(arg, "column ", name, " has a single value (",
                 f$labels[seen > 0L], "), so it cannot separate the samples; ",
                 "leave it out")
    if (!f$ordered && sum(seen) > 1L && all(seen <= 1L))
        argError(arg, "column ", name, " is a factor with a level of its own ",
                 "for every sample (", sum(seen), " levels): the samples ",
                 "cannot order its levels; leave it out")
}

## The factor columns of training data coded for the trees: `x` holds their
## level numbers, `factors` their descriptions (levelNumbers()), by name.
## Returns x with the numbers of the trees in those columns and factors
## with each one's codes for new samples.  One random order of the
## samples, from R's generator, serves every factor coded by shares; it is
## drawn only when there is one.
codedFactors <- function(x, vars, factors, y) {
    if (!length(factors)) return(list(x = x, factors = factors))
    byShares <- vapply(factors, function(f)
        !f$ordered && !byRank(f$index, length(f$labels)), NA)
    visit <- if (any(byShares)) sample.int(length(y))
    for (name in names(factors)) {
        f <- factors[[name]]
        coded <- if (f$ordered) orderedCodes(f)
                 else unorderedCodes(f, y, visit, byShares[[name]])
        x[, match(name, vars)] <- coded$values
        factors[[name]] <- c(f[c("labels", "ordered", "index")],
                             coded[c("codes", "unseen")])
    }
    list(x = x, factors = factors)
}

orderedCodes <- function(f)
    list(values = as.double(f$index),
         codes = stats::setNames(as.double(seq_along(f$labels)), f$labels),
         unseen = NA_real_)

## Whether a factor of these level numbers (NA: missing) takes the rank of
## its level: few enough levels with samples, at most 1 + log2(n - 1) for
## n samples with a value.
byRank <- function(index, L) {
    n <- sum(!is.na(index))
    n > 1L && sum(tabulate(index, L) > 0L) <= 1 + log2(n - 1)
}

## An unordered factor's numbers, by the rank of its level or by shares
## before each sample.  With fewer than two levels among the samples (a
## fold's training part can have one) the column is constant and the trees
## leave it out.
unorderedCodes <- function(f, y, visit, shares) {
    K <- nlevels(y)
    L <- length(f$labels)
    present <- !is.na(f$index)
    counts <- levelCounts(f$index[present], as.integer(y)[present], L, K)
    if (sum(rowSums(counts) > 0) < 2L)
        return(list(values = ifelse(present, 0, NA_real_),
                    codes = stats::setNames(double(L), f$labels), unseen = 0))
    if (shares) levelShares(f, y, visit, counts) else levelRanks(f, counts)
}

## Every level's rank in the order of its shares over all training
## samples (levels of equal shares in the order of the labels); a level
## without samples has none.
levelRanks <- function(f, counts) {
    m <- rowSums(counts)
    seen <- which(m > 0)
    key <- shareKey(counts)(counts[seen, , drop = FALSE] / m[seen])
    codes <- rep(NA_real_, length(f$labels))
    codes[seen[order(key, seen)]] <- seq_along(seen)
    list(values = codes[f$index], codes = stats::setNames(codes, f$labels),
         unseen = NA_real_)
}

## Every training sample's shares from the samples of its level visited
## before it, every level's from all of them.
levelShares <- function(f, y, visit, counts) {
    K <- nlevels(y)
    pseudo <- levelPrior * colSums(counts) / sum(counts)
    key <- shareKey(counts)
    before <- countsBefore(f$index, as.integer(y), visit, K)
    values <- key(sweep(before, 2L, pseudo, "+") / (rowSums(before) + levelPrior))
    values[is.na(f$index)] <- NA_real_
    codes <- key(sweep(counts, 2L, pseudo, "+") / (rowSums(counts) + levelPrior))
    list(values = values, codes = stats::setNames(codes, f$labels),
         unseen = key(matrix(pseudo / levelPrior, 1L)))
}

## Class counts per level: an L x K matrix.
levelCounts <- function(index, y, L, K)
    matrix(tabulate(index + L * (y - 1L), L * K), L, K)

## For every sample, the class counts of the samples of its level visited
## before it in `visit`; rows of missing cells count nothing.
countsBefore <- function(index, y, visit, K) {
    out <- matrix(0, length(index), K)
    visit <- visit[!is.na(index[visit])]
    grouped <- visit[order(index[visit], seq_along(visit))]
    first <- !duplicated(index[grouped])
    for (k in seq_len(K)) {
        hit <- as.double(y[grouped] == k)
        run <- cumsum(hit) - hit
        out[grouped, k] <- run - run[first][cumsum(first)]
    }
    out
}

## The function that turns rows of class shares into one number: the share
## of the second class for two classes, else the projection on the first
## principal component of the levels' shares, weighted by their counts and
## signed so that its largest entry is positive.
## The sums run class by class in plain double arithmetic, so that levels
## of equal shares get equal numbers.
shareKey <- function(counts) {
    K <- ncol(counts)
    if (K == 2L)
        return(function(shares) shares[, 2L])
    m <- rowSums(counts)
    centre <- colSums(counts) / sum(m)
    spread <- matrix(0, K, K)
    for (l in which(m > 0)) {
        d <- counts[l, ] / m[l] - centre
        spread <- spread + m[l] * outer(d, d)
    }
    direction <- eigen(spread, symmetric = TRUE)$vectors[, 1L]
    if (direction[which.max(abs(direction))] < 0) direction <- -direction
    function(shares) {
        key <- double(nrow(shares))
        for (k in seq_len(K)) key <- key + shares[, k] * direction[k]
        key
    }
}

## Descriptions of factor columns restricted to some samples.
factorRows <- function(factors, rows)
    lapply(factors, function(f) { f$index <- f$index[rows]; f })

## What a fit keeps of its factors to read new samples: per factor, whether
## it is ordered, the code of every training level, and the code of a level
## the training data did not have (NA: none).
fitFactors <- function(factors) {
    if (!length(factors)) return(NULL)
    lapply(factors, `[`, c("ordered", "codes", "unseen"))
}

## The factor columns of new samples in the codes of the fit.  `m` is what
## asDataMatrix() made of them (factor columns as level numbers); the fit's
## variable j is column columns[j] of m (column j when columns is NULL).
## A column must be a factor where the fit's variable is one and only
## there; a label keeps the code of its training level, and one without a
## code (of an ordered factor) is missing.
mappedFactors <- function(m, factors, vars, columns, arg) {
    at <- if (is.null(columns)) seq_along(vars) else columns
    given <- m$vars[at]
    isFactor <- given %in% names(m$factors)
    wasFactor <- vars %in% names(factors)
    changed <- which(isFactor != wasFactor)
    if (length(changed)) {
        j <- changed[1L]
        argError(arg, "column ", given[j], " is ",
                 if (isFactor[j]) "a factor" else "numeric", ", but ",
                 vars[j], " was ", if (wasFactor[j]) "a factor" else "numeric",
                 " in the training data; give it as it was there")
    }
    for (j in which(wasFactor)) {
        fit <- factors[[vars[j]]]
        f <- m$factors[[given[j]]]
        code <- unname(fit$codes[match(f$labels, names(fit$codes))])
        code[is.na(code)] <- fit$unseen
        m$x[, at[j]] <- code[f$index]
    }
    m
}

## `x` with its factor columns (found by name) holding their level numbers
## again, so that permuted copies of them permute levels.
levelColumns <- function(x, factors) {
    for (name in intersect(colnames(x), names(factors)))
        x[, name] <- factors[[name]]$index
    x
}

## The factors among permuted copies (`copies`, a matrix from
## levelColumns() whose column k copies the column source[k]): a copy of a
## factor is a factor of the same levels, so that every fit orders a copy's
## levels by the labels as it orders the original's.
copiedFactors <- function(factors, source, copies) {
    from <- match(source, names(factors))
    at <- which(!is.na(from))
    if (!length(at)) return(NULL)
    out <- lapply(at, function(k) {
        f <- factors[[from[k]]]
        list(labels = f$labels, ordered = f$ordered,
             index = as.integer(copies[, k]))
    })
    stats::setNames(out, colnames(copies)[at])
}
