# Fixtures with missing cells (NA or NaN), in the library's layout and in
# the R functions' layout.

# Missing cells in V x n data x: a share of each variable's cells, the
# shares drawn from `shares`, more often in class 1 when `skewed`; the
# first variable keeps two present values.
with_missing_cells <- function(x, y, shares = c(0, 0.1, 0.3, 0.6), skewed = runif(1) < 0.5) {
  for (v in seq_len(nrow(x))) {
    share <- sample(shares, 1)
    odds <- if (skewed) ifelse(y == 1L, 2 * share, share / 2) else rep(share, ncol(x))
    gone <- runif(ncol(x)) < odds
    x[v, gone] <- sample(c(NA, NaN), 1)
  }
  present <- which(!is.na(x[1L, ]))
  if (length(unique(x[1L, present])) < 2L) x[1L, ] <- rnorm(ncol(x))
  x
}

# Whether every variable (row) of V x n data x takes two values in its
# present cells, so that the R functions leave none out.
every_variable_splits <- function(x)
  all(apply(x, 1L, function(v) length(unique(v[!is.na(v)])) >= 2L))

# simulate_wide() data (samples in rows) with missing cells, and test
# samples of the same design, their cells missing likewise.
missing_user_data <- function(seed, n = 40, p = 9, classes = 2, test = 15,
                              shares = c(0.1, 0.3, 0.5)) {
  sim <- simulate_wide(n = n + test, p = p, informative = 3, classes = classes,
                       effect = 1.5, seed = seed)
  set.seed(seed)
  x <- t(with_missing_cells(t(sim$x), as.integer(sim$y), shares))
  tr <- seq_len(n)
  list(x = x[tr, ], y = sim$y[tr], xt = x[-tr, , drop = FALSE], yt = sim$y[-tr])
}
