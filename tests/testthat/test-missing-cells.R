# Missing cells in the native entries of the R functions: what the data scan
# reports, and runs on their own streams that do not depend on the threads.

test_that("the data scan tells missing cells from infinite ones", {
  columns <- list(
    list(values = c(1, 2, 3), nonFinite = FALSE, infinite = FALSE, missing = 0L, constant = FALSE),
    list(values = c(1, NA, 3), nonFinite = TRUE, infinite = FALSE, missing = 1L, constant = FALSE),
    list(values = c(NaN, NA, 3), nonFinite = TRUE, infinite = FALSE, missing = 2L, constant = TRUE),
    list(values = c(1, Inf, 3), nonFinite = TRUE, infinite = TRUE, missing = 0L, constant = FALSE),
    list(values = c(NA, -Inf, -Inf), nonFinite = TRUE, infinite = TRUE, missing = 1L,
         constant = TRUE),
    list(values = c(NA, 2, 2), nonFinite = TRUE, infinite = FALSE, missing = 1L, constant = TRUE),
    list(values = c(2, 2, NA), nonFinite = TRUE, infinite = FALSE, missing = 1L, constant = TRUE),
    list(values = c(NA, NA, NA), nonFinite = TRUE, infinite = FALSE, missing = 3L, constant = TRUE),
    list(values = c(0, -0, 0), nonFinite = FALSE, infinite = FALSE, missing = 0L, constant = TRUE))
  x <- vapply(columns, function(cl) cl$values, double(3))
  scan <- .Call(quill:::quill_scan_columns, x)
  flag <- function(name) vapply(columns, function(cl) cl[[name]], logical(1))
  # the first six are listed
  expect_identical(scan$non_finite, head(which(flag("nonFinite")), 6))
  expect_identical(scan$infinite, which(flag("infinite")))
  expect_identical(scan$missing, vapply(columns, function(cl) cl$missing, 0L))
  expect_identical(scan$constant, flag("constant"))
  wide <- matrix(NA_real_, 2, 9)
  scan <- .Call(quill:::quill_scan_columns, wide)
  expect_identical(scan$non_finite, 1:6)
  expect_identical(scan$missing, rep(2L, 9))
})

missing_data <- function(seed, n = 40, p = 12, share = 0.2) {
  set.seed(seed)
  x <- matrix(rnorm(n * p), n, p)
  y <- rep(1:2, length.out = n)
  x[y == 2L, 1:3] <- x[y == 2L, 1:3] + 1
  x[runif(n * p) < ifelse(row(x) %% 2 == 1, share * 1.5, share / 2)] <- NA
  list(x = x, y = y)
}

test_that("runs on missing cells give the same numbers on one and two threads", {
  d <- missing_data(3)
  weighting <- function(threads) {
    set.seed(11)
    .Call(quill:::quill_learn_weights, d$x, d$y, 2L, NULL,
          list(trees = 30L, iterations = 2L, vars_per_tree = 4L, check_size = 3L,
               node_capacity = 79L, check_period = 1L, keep_bag_counts = TRUE,
               keep_all_trees = TRUE, class_weighted = FALSE, score = 2L,
               balanced_classes = FALSE, sequential_rng = FALSE, threads = threads,
               verbose = FALSE))
  }
  one <- weighting(1L)
  expect_identical(weighting(2L), one)
  expect_true(any(one$missing_left[one$node_state == 1L] == 1L))
  expect_true(any(one$missing_left[one$node_state == 1L] == 0L))
  curves <- function(threads) {
    set.seed(12)
    .Call(quill:::quill_learn_curves, d$x, d$y, d$x[1:15, ], d$y[1:15], NULL, 2L,
          as.double(ncol(d$x):1), c(1, 1), c(1, 1), c(0.5, 0.5),
          list(trees = 25L, top_count = 8L, vars_per_tree = 3L, node_capacity = 79L,
               class_weighted = FALSE, keep_forest = TRUE, threads = threads,
               sequential_rng = FALSE))
  }
  expect_identical(curves(2L), curves(1L))
})

test_that("a variable splits the root only by the values it has", {
  curves <- function(values) {
    x <- cbind(values)
    y <- rep(1:2, length.out = length(values))
    .Call(quill:::quill_learn_curves, x, y, x, y, NULL, 2L, 1, c(1, 1), c(1, 1),
          c(0.5, 0.5),
          list(trees = 3L, top_count = 1L, vars_per_tree = 1L, node_capacity = 7L,
               class_weighted = FALSE, keep_forest = FALSE, threads = 1L,
               sequential_rng = TRUE))
  }
  expect_error(curves(c(1, NA, 1, NA, NaN, 1)), "^score: none of the 1 best-ranked")
  expect_error(curves(rep(NA_real_, 6)), "^score: none of the 1 best-ranked")
  fit <- curves(c(1, NA, 2, NA, NaN, 1))
  expect_identical(fit$node_state[1L], 1L)
})
