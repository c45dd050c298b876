make_a <- function(x, fill = SENT_INT) {
  x <- as.matrix(x)
  V <- nrow(x)
  out <- call_routine("quill_test_makeA", makeA_args(x, sortOrder = rep(fill, length(x)),
                                                     valueRank = rep(fill, length(x))))
  list(sortOrder = from_rowmajor(out$sortOrder, V), valueRank = from_rowmajor(out$valueRank, V))
}

mod_a <- function(sortOrder, inBag) {
  out <- call_routine("quill_test_modA", modA_args(
    rowmajor(sortOrder), dims = c(ncol(sortOrder), nrow(sortOrder)), inBag = inBag))
  list(sortOrder = from_rowmajor(out$sortOrder, ncol(sortOrder)), inBagCount = out$inBagCount)
}

test_that("makeA: ties, a constant variable and the row-major layout", {
  x <- rbind(c(3, 1, 3, 2), c(5, 5, 5, 5), c(0.5, -1, 2, 10))
  got <- make_a(x)
  expect_identical(got$valueRank[, 1], c(3L, 1L, 3L, 2L))
  expect_true(list(got$sortOrder[, 1]) %in% list(c(2L, 4L, 1L, 3L), c(2L, 4L, 3L, 1L)))
  expect_identical(got$valueRank[, 2], rep(1L, 4))
  expect_setequal(got$sortOrder[, 2], 1:4)
  expect_identical(got$sortOrder[, 3], c(2L, 1L, 3L, 4L))
  expect_identical(got$valueRank[, 3], c(2L, 1L, 3L, 4L))
})

test_that("makeA matches R's quicksort order and dense ranks on random data with ties", {
  set.seed(7)
  for (i in 1:40) {
    V <- sample(1:5, 1)
    n <- sample(2:60, 1)
    x <- matrix(sample(c(-2, -0.5, 0, 1, 1.5, 3), V * n, TRUE), V, n)
    if (i %% 2) x <- x + matrix(rnorm(V * n), V, n) * (runif(1) < 0.5)
    want <- fx_presort(x)
    got <- make_a(x)
    expect_identical(got, want[c("sortOrder", "valueRank")], info = paste("case", i))
  }
})

test_that("makeA puts NaN values after all numbers, in sample order, with one shared rank", {
  x <- rbind(c(2, NaN, 1, NaN, 2, 0.5), c(1, 2, 3, 4, 5, 6), rep(NaN, 6))
  got <- make_a(x)
  expect_identical(got$sortOrder[1:2, 1], c(6L, 3L))
  expect_setequal(got$sortOrder[3:4, 1], c(1L, 5L))
  expect_identical(got$sortOrder[5:6, 1], c(2L, 4L))
  expect_identical(got$valueRank[, 1], c(3L, 4L, 2L, 4L, 3L, 1L))
  expect_identical(got$sortOrder[, 2], 1:6)
  expect_identical(got$sortOrder[, 3], 1:6)
  expect_identical(got$valueRank[, 3], rep(1L, 6))
})

test_that("makeA with a single sample lists it everywhere and ranks it 1 at most", {
  got <- make_a(matrix(c(4, -1, NaN), 3, 1))
  expect_identical(got$sortOrder, matrix(1L, 1, 3))
  expect_true(all(got$valueRank %in% c(SENT_INT, 1L)))
})

test_that("modA compacts every column stably and leaves the tail as it was", {
  col <- c(2L, 4L, 1L, 3L)
  cases <- list(
    list(inBag = c(1L, 0L, 1L, 1L), count = 3L, want = c(4L, 1L, 3L, 3L)),
    list(inBag = c(0L, 0L, 0L, 0L), count = 0L, want = col),
    list(inBag = c(1L, 1L, 1L, 1L), count = 4L, want = col),
    list(inBag = c(5L, 0L, -1L, 0L), count = 2L, want = c(1L, 3L, 1L, 3L)),
    list(inBag = c(0L, 1L, 0L, 0L), count = 1L, want = c(2L, 4L, 1L, 3L))
  )
  for (cs in cases) {
    got <- mod_a(matrix(col, 4, 1), cs$inBag)
    expect_identical(got$inBagCount, cs$count, info = paste(cs$inBag, collapse = ""))
    expect_identical(got$sortOrder[, 1], cs$want, info = paste(cs$inBag, collapse = ""))
  }
  set.seed(11)
  for (i in 1:30) {
    V <- sample(1:4, 1)
    n <- sample(1:40, 1)
    so <- fx_presort(matrix(rnorm(V * n), V, n))$sortOrder
    inBag <- rbinom(n, 1, runif(1))
    got <- mod_a(so, inBag)
    expect_identical(got$inBagCount, as.integer(sum(inBag)))
    expect_identical(got$sortOrder, fx_modA(so, inBag), info = paste("case", i))
  }
})
