# Literal references for factor columns: the number every training sample
# of an unordered factor gets (with few levels its level's rank in the
# order of the levels' class shares; with more, its level's class shares
# over the samples visited before it, one pseudo-sample spread as all
# samples' classes), the code of every level for new samples, and the data
# frame a formula's variables make.

# The first principal direction of the levels' class shares, weighted by
# the level counts, its largest entry positive.
reference_share_direction <- function(counts) {
  K <- ncol(counts)
  m <- rowSums(counts)
  centre <- colSums(counts) / sum(m)
  spread <- matrix(0, K, K)
  for (l in seq_len(nrow(counts))) {
    if (m[l] == 0) next
    d <- counts[l, ] / m[l] - centre
    spread <- spread + m[l] * outer(d, d)
  }
  direction <- eigen(spread, symmetric = TRUE)$vectors[, 1]
  if (direction[which.max(abs(direction))] < 0) direction <- -direction
  direction
}

# One number for a vector of class shares.
reference_share_key <- function(shares, direction) {
  if (length(shares) == 2L) return(shares[2])
  key <- 0
  for (k in seq_along(shares)) key <- key + shares[k] * direction[k]
  key
}

reference_level_counts <- function(f, y) {
  level <- as.integer(f); class <- as.integer(y)
  counts <- matrix(0, nlevels(f), nlevels(y))
  for (i in seq_along(level))
    if (!is.na(level[i])) counts[level[i], class[i]] <- counts[level[i], class[i]] + 1
  counts
}

# Few levels: at most 1 + log2(n - 1) of them with samples, n the samples
# with a value.
reference_by_rank <- function(column) {
  f <- if (is.factor(column)) column else factor(column)
  n <- sum(!is.na(f))
  sum(table(f) > 0) <= 1 + log2(n - 1)
}

# `column` a factor or character vector, `y` the labels, `visit` the order
# in which the samples are visited (a permutation of the rows).
reference_level_values <- function(column, y, visit) {
  if (reference_by_rank(column)) reference_level_ranks(column, y)
  else reference_level_shares(column, y, visit)
}

# Ranks of the levels with samples by their class shares (the second
# class's share for two classes), equal shares in level order.
reference_level_ranks <- function(column, y) {
  f <- if (is.factor(column)) column else factor(column)
  counts <- reference_level_counts(f, y)
  direction <- if (nlevels(y) > 2L) reference_share_direction(counts)
  key <- rep(NA_real_, nlevels(f))
  for (l in seq_len(nlevels(f)))
    if (sum(counts[l, ]) > 0)
      key[l] <- reference_share_key(counts[l, ] / sum(counts[l, ]), direction)
  codes <- rep(NA_real_, nlevels(f))
  rank <- 0
  for (l in order(key, seq_along(key), na.last = NA)) {
    rank <- rank + 1
    codes[l] <- rank
  }
  list(values = unname(codes[as.integer(f)]),
       codes = setNames(codes, levels(f)), unseen = NA_real_)
}

reference_level_shares <- function(column, y, visit) {
  f <- if (is.factor(column)) column else factor(column)
  L <- nlevels(f); K <- nlevels(y)
  level <- as.integer(f); class <- as.integer(y)
  counts <- reference_level_counts(f, y)
  pseudo <- colSums(counts) / sum(counts)
  direction <- if (K > 2L) reference_share_direction(counts)
  key <- function(shares) reference_share_key(shares, direction)
  running <- matrix(0, L, K)
  values <- rep(NA_real_, length(level))
  for (i in visit) {
    l <- level[i]
    if (is.na(l)) next
    values[i] <- key((running[l, ] + pseudo) / (sum(running[l, ]) + 1))
    running[l, class[i]] <- running[l, class[i]] + 1
  }
  codes <- vapply(seq_len(L), function(l)
    key((counts[l, ] + pseudo) / (sum(counts[l, ]) + 1)), 0)
  list(values = values, codes = setNames(codes, levels(f)), unseen = key(pseudo))
}

# The matrix the trees get from a data frame: numbers as they are, logicals
# as 0 and 1, ordered factors by their level's place, unordered ones (and
# characters) by reference_level_values() with one visit order drawn from
# R's generator for all of them, as a fit draws it when one of them is
# coded by shares.
reference_coded_matrix <- function(data, y) {
  unordered <- vapply(data, function(col)
    (is.factor(col) && !is.ordered(col)) || is.character(col), NA)
  byShares <- vapply(seq_along(data), function(j)
    unordered[j] && !reference_by_rank(data[[j]]), NA)
  visit <- if (any(byShares)) sample.int(nrow(data))
  x <- matrix(0, nrow(data), ncol(data), dimnames = list(NULL, names(data)))
  for (j in seq_along(data)) {
    col <- data[[j]]
    x[, j] <- if (unordered[j]) reference_level_values(col, y, visit)$values
              else as.double(if (is.factor(col)) as.integer(col) else col)
  }
  x
}

# The variables of a formula as a data frame: every term that is a factor,
# character or logical column of the model frame as that column, every other
# term as its columns of model.matrix() (levels and codings of `training`).
# `...` goes to model.frame() (na.action = na.pass keeps missing cells).
reference_formula_frame <- function(formula, data, training = data, ...) {
  mf0 <- model.frame(formula, training, drop.unused.levels = TRUE, ...)
  tt <- delete.response(terms(mf0))
  # on the training data themselves, poly() and the like as they were fitted
  mf <- if (identical(data, training)) mf0
        else model.frame(tt, data, xlev = .getXlevels(tt, mf0), ...)
  mm <- model.matrix(tt, mf)
  labels <- attr(tt, "term.labels")
  out <- list()
  for (i in seq_along(labels)) {
    col <- mf[[labels[i]]]
    if (is.factor(col) || is.character(col) || is.logical(col))
      out[[labels[i]]] <- col
    else for (j in which(attr(mm, "assign") == i))
      out[[colnames(mm)[j]]] <- unname(mm[, j])
  }
  data.frame(out, check.names = FALSE, stringsAsFactors = FALSE)
}
