# makeA and modA against their literal references.

test_that("makeA equals one quicksort per variable with dense ranks", {
  skip_if_not(lit_has_entry("quill_test_makeA"))
  for (seed in 1:300) {
    set.seed(seed)
    V <- sample(1:7, 1)
    n <- sample(c(1:12, 40, 150, 1000), 1)
    x <- lit_random_data(V, n)
    if (seed %% 10 == 0) x[sample(V * n, max(1, V * n %/% 5))] <- NaN
    if (seed %% 7 == 0) x[sample(V * n, max(1, V * n %/% 10))] <- sample(c(Inf, -Inf), 1)
    junk <- sample(-9:-1, n * V, TRUE)
    lib <- call_routine("quill_test_makeA",
                        makeA_args(x, sortOrder = rep(-1L, n * V), valueRank = junk))
    ref <- lit_makeA(x, V, n, junk)
    lit_expect_same(lib[c("sortOrder", "valueRank")], ref, paste("seed", seed))
  }
})

test_that("modA equals the stable compaction of every column", {
  skip_if_not(lit_has_entry("quill_test_modA"))
  for (seed in 1:300) {
    set.seed(seed)
    V <- sample(1:6, 1)
    n <- sample(1:25, 1)
    x <- lit_random_data(V, n)
    so <- lit_makeA(x, V, n)$sortOrder
    inBag <- switch(sample(4, 1),
                    as.integer(runif(n) < 0.6),
                    rep(1L, n),
                    integer(n),
                    sample(c(0L, 1L, 2L, -3L), n, TRUE))
    lib <- call_routine("quill_test_modA", modA_args(so, dims = c(V, n), inBag = inBag))
    ref <- lit_modA(so, V, n, inBag)
    lit_expect_same(lib[c("sortOrder", "inBagCount")], ref, paste("seed", seed))
  }
})

test_that("the procedures' column presort equals R's quicksort order", {
  skip_if_not(lit_has_entry("quill_test_presortColumn"))
  # Each kind reaches another branch of the sort: distinct values that its
  # leading bits order almost fully, heavy tails, values that agree in all
  # leading bits (a large offset), equal values and signed zeros (R's
  # quicksort decides their order), NaN.
  kinds <- list(
    normal = function(n) rnorm(n),
    heavy_tails = function(n) rlnorm(n, sdlog = 3) * sample(c(-1, 1), n, TRUE),
    offset = function(n) 1e6 + 1e-7 * rnorm(n),
    ties = function(n) sample(round(rnorm(4), 1), n, TRUE),
    signed_zeros = function(n) sample(c(0, -0, 1, -1), n, TRUE),
    nan = function(n) replace(rnorm(n), sample(n, 1), NaN))
  for (kind in names(kinds)) for (seed in 1:40) {
    set.seed(seed)
    n <- sample(c(1:5, 50, 200, 700), 1)
    x <- kinds[[kind]](n)
    lib <- call_routine("quill_test_presortColumn",
                        list(x = x, sampleCount = n, order = integer(n)))$order
    ref <- lit_makeA(matrix(x, 1L), 1L, n)$sortOrder
    lit_expect_same(lib, as.integer(ref), paste(kind, "seed", seed))
  }
})
