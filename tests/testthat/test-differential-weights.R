# simplexe and draw_omega against their literal references, and the revsort
# port against R's own sample(), which sorts with the same heapsort.

test_that("the revsort port orders ties as R's sample() does", {
  for (seed in 1:300) {
    set.seed(seed)
    n <- sample(1:150, 1)
    counts <- sample(0:4, n, replace = TRUE)
    if (sum(counts) == 0) counts[1] <- 1
    total <- 2^ceiling(log2(sum(counts)))
    counts[n] <- counts[n] + (total - sum(counts))
    p <- counts / total
    m <- sample(0:20, 1)
    set.seed(seed + 10000)
    expected <- sample(n, m, replace = TRUE, prob = p)
    expected_seed <- .Random.seed
    set.seed(seed + 10000)
    got <- lit_draw_omega(p, m)
    expect_identical(list(got$omega + 1L, .Random.seed),
                     list(expected, expected_seed), info = paste("seed", seed))
  }
})

test_that("proba_init is the uniform start", {
  skip_if_not(lit_has_entry("proba_init"))
  for (V in c(1L, 2L, 3L, 7L, 300L))
    expect_identical(call_routine("proba_init", list(proba = rep(-1, V), varCount = V))$proba,
                     lit_proba_init(V))
  expect_identical(call_routine("proba_init", list(proba = 5, varCount = 0L))$proba, 5)
})

random_proba <- function() {
  n <- sample(c(1:8, 20, 50), 1)
  switch(sample(4, 1),
         rnorm(n),
         runif(n, -0.5, 1.5) / n,
         rep(1 / n, n) + sample(c(0, 0, 1e-3, -1e-3), n, TRUE),
         round(rnorm(n), 1))
}

test_that("simplexe equals the literal projection", {
  skip_if_not(lit_has_entry("simplexe"))
  for (seed in 1:400) {
    set.seed(seed)
    p <- random_proba()
    got <- call_routine("simplexe", simplexe_args(p))$proba
    expect_identical(got, lit_simplexe(p), info = paste("seed", seed))
  }
  # no entries: nothing is written, nothing read
  expect_identical(call_routine("simplexe", simplexe_args(5, varCount = 0L))$proba, 5)
})

test_that("draw_omega equals the literal draw, draw for draw", {
  skip_if_not(lit_has_entry("quill_draw_omega"))
  for (seed in 1:400) {
    set.seed(seed)
    n <- sample(c(1:8, 30, 300), 1)
    p <- switch(sample(4, 1),
                rep(1 / n, n),
                lit_simplexe(rnorm(n)),
                sample(c(0, 0.25, 0.5), n, TRUE),
                runif(n))
    m <- sample(0:12, 1)
    lib <- lit_seeded(seed, function() {
      r <- call_routine("quill_draw_omega", draw_omega_args(
        p, omega = rep(-1L, m), varsPerTree = m, cumProba = rep(-1, n), varOrder = rep(-1L, n)))
      r[c("omega", "cumProba", "varOrder")]
    })
    ref <- lit_seeded(seed, function() lit_draw_omega(p, m))
    lit_expect_same(lib, ref, paste("seed", seed))
  }
})

test_that("the public draw_omega fills the same work vectors", {
  skip_if_not(lit_has_entry("draw_omega"))
  # unbracketed, so only the deterministic part is compared
  p <- c(0.125, 0.5, 0.375)
  r <- call_routine("draw_omega", draw_omega_args(p, varsPerTree = 4L))
  expect_identical(r$varOrder, c(1L, 2L, 0L))
  expect_identical(r$cumProba, c(0.5, 0.875, 1))
  expect_true(all(r$omega %in% 0:2))
})
