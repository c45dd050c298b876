# Literal R references of the presorting: makeA (one quicksort per variable,
# dense ranks) and modA (stable compaction to the in-bag samples).
#
# Layout as in the library: x is R's V x n matrix (sample after sample, each
# sample's V values together); sortOrder and valueRank are n x V row-major
# integer vectors, entry (p - 1) * V + v + 1 for position (or sample) p and
# 0-based variable v.

lit_column <- function(n, V, v) (seq_len(n) - 1L) * V + v + 1L

# R_qsort_I over 1..n is what sort(method = "quick", index.return = TRUE)
# calls. NaN values go after all numbers, in sample order, sharing one rank.
lit_makeA <- function(x, V, n, valueRank = integer(n * V)) {
  x <- as.double(x)
  sortOrder <- integer(n * V)
  valueRank <- as.integer(valueRank)
  for (v in seq_len(V) - 1L) {
    idx <- lit_column(n, V, v)
    vals <- x[idx]
    nan <- is.na(vals)
    numbers <- which(!nan)
    if (length(numbers) > 0L) {
      ix <- sort(vals[numbers], method = "quick", index.return = TRUE)$ix
      order <- c(numbers[ix], which(nan))
    } else {
      order <- which(nan)
    }
    sortOrder[idx] <- order
    if (n >= 2L) {
      valueRank[(order[1L] - 1L) * V + v + 1L] <- 1L
      for (p in 2:n) {
        prev <- order[p - 1L]
        cur <- order[p]
        rank <- valueRank[(prev - 1L) * V + v + 1L]
        a <- vals[prev]
        b <- vals[cur]
        greater <- if (is.na(b)) !is.na(a) else (!is.na(a) && b > a)
        valueRank[(cur - 1L) * V + v + 1L] <- rank + greater
      }
    }
  }
  list(sortOrder = sortOrder, valueRank = valueRank)
}

lit_modA <- function(sortOrder, V, n, inBag) {
  inBagCount <- sum(inBag[seq_len(n)] != 0L)
  for (v in seq_len(V) - 1L) {
    idx <- lit_column(n, V, v)
    col <- sortOrder[idx]
    kept <- col[inBag[col] != 0L]
    sortOrder[idx[seq_len(inBagCount)]] <- kept
  }
  list(sortOrder = sortOrder, inBagCount = as.integer(inBagCount))
}
