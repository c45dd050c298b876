draw_args <- function(proba, m, omegaFill = SENT_INT) {
  draw_omega_args(proba, omega = rep(omegaFill, max(m, 1L)), varsPerTree = m,
                  cumProba = rep(SENT_DBL, length(proba)),
                  varOrder = rep(SENT_INT, length(proba)))
}

# The drawing rule over the sorted running sums: the first position whose sum
# reaches u, the last sum never compared.
ref_pick <- function(u, cumProba, varOrder) {
  n <- length(cumProba)
  vapply(u, function(ui) {
    hit <- which(ui <= cumProba[seq_len(n - 1L)])
    varOrder[if (length(hit)) hit[1] else n]
  }, 0L)
}

# Euclidean projection onto the simplex by the sort-and-threshold method.
ref_projection <- function(v) {
  u <- sort(v, decreasing = TRUE)
  css <- cumsum(u)
  rho <- max(which(u - (css - 1) / seq_along(u) > 0))
  pmax(v - (css[rho] - 1) / rho, 0)
}

test_that("proba_init stores 1/varCount everywhere and nothing for varCount 0", {
  for (V in c(1L, 3L, 4L, 7L)) {
    out <- call_routine("proba_init", list(proba = rep(-1, V), varCount = V))
    expect_identical(out$proba, rep(1 / V, V))
  }
  out <- call_routine("proba_init", list(proba = c(-1, 2), varCount = 0L))
  expect_identical(out$proba, c(-1, 2))
})

test_that("simplexe projects hand-computed cases exactly", {
  cases <- list(
    list(input = c(0.5, 0.5, 0.25, 0.25), want = c(0.375, 0.375, 0.125, 0.125)),
    list(input = c(1.5, 0.25, -0.75), want = c(1, 0, 0)),
    list(input = c(3, 1, 0, -2), want = c(1, 0, 0, 0)),
    list(input = c(0.5, 0.5, 0), want = c(0.5, 0.5, 0)),
    list(input = -7.25, want = 1),
    list(input = 42, want = 1),
    list(input = c(0.25, 0.25, 0.25, 0.25), want = c(0.25, 0.25, 0.25, 0.25)),
    list(input = c(-1, -1), want = c(0.5, 0.5))
  )
  for (cs in cases) {
    out <- call_routine("simplexe", simplexe_args(cs$input))
    expect_identical(out$proba, cs$want, info = paste(cs$input, collapse = ","))
  }
  out <- call_routine("simplexe", simplexe_args(c(1.5, 0.25, -0.75), varCount = 3L))
  expect_identical(out$proba, c(1, 0, 0))
  out <- call_routine("simplexe", simplexe_args(c(3, -4), varCount = 0L))
  expect_identical(out$proba, c(3, -4))
})

test_that("simplexe gives the nearest point of the simplex", {
  set.seed(20261222)
  for (i in 1:300) {
    n <- sample(c(1:6, 20L, 100L), 1)
    v <- switch(i %% 3 + 1,
                rnorm(n, sd = 3),
                runif(n) / n + rnorm(n, sd = 0.01),
                rexp(n) * sample(c(-1, 1), n, TRUE))
    got <- call_routine("simplexe", simplexe_args(v))$proba
    expect_lt(max(abs(got - ref_projection(v))), 1e-12)
    expect_true(all(got >= 0))
  }
})

test_that("draw_omega sorts the weights, sums them and maps u through the sums", {
  p <- c(0.125, 0.5, 0.375)
  out <- run_seeded("quill_draw_omega", draw_args(p, 0L), 1L)
  expect_identical(out$varOrder, c(1L, 2L, 0L))
  expect_identical(out$cumProba, c(0.5, 0.875, 1))

  # One draw per case: the seed is chosen so that the first uniform falls into
  # the stated interval of the running sums.
  first_u <- vapply(1:200, function(s) {
    set.seed(s)
    runif(1)
  }, 0)
  intervals <- list(list(lo = 0, hi = 0.5, var = 1L), list(lo = 0.5, hi = 0.875, var = 2L),
                    list(lo = 0.875, hi = 1, var = 0L))
  for (iv in intervals) {
    seed <- which(first_u > iv$lo & first_u <= iv$hi)[1]
    out <- run_seeded("quill_draw_omega", draw_args(p, 1L), seed)
    expect_identical(out$omega, iv$var, info = paste("u =", first_u[seed]))
    expect_identical(out$rngState, seed_after(seed, 1))
  }

  # u equal to a running sum takes that position: scale the weights so that
  # the first sum is exactly the uniform the seed produces.
  for (seed in 1:5) {
    u <- first_u[seed]
    out <- run_seeded("quill_draw_omega", draw_args(p * 2 * u, 1L), seed)
    expect_identical(out$cumProba[1], u)
    expect_identical(out$omega, 1L)
  }
})

test_that("draw_omega edge cases: a zero weight, one variable, no draw, unnormalised weights", {
  out <- run_seeded("quill_draw_omega", draw_args(c(0, 1), 50L), 3L)
  expect_identical(out$omega, rep(1L, 50))
  expect_identical(out$rngState, seed_after(3L, 50))

  out <- run_seeded("quill_draw_omega", draw_args(0.3, 7L), 4L)
  expect_identical(out$omega, integer(7))
  expect_identical(out$rngState, seed_after(4L, 7))

  out <- run_seeded("quill_draw_omega", draw_args(c(0.2, 0.7, 0.1), 0L), 5L)
  expect_identical(out$omega, SENT_INT)
  expect_identical(out$varOrder, c(1L, 0L, 2L))
  expect_equal(out$cumProba, c(0.7, 0.9, 1))
  expect_identical(out$rngState, seed_after(5L, 0))

  # Sums that stop short of 1: a u beyond the last compared sum takes the last
  # position.
  w <- c(0.05, 0.1, 0.02)
  out <- run_seeded("quill_draw_omega", draw_args(w, 200L), 6L)
  expect_identical(out$varOrder, c(1L, 0L, 2L))
  set.seed(6L)
  u <- runif(200)
  expect_identical(out$omega, ref_pick(u, out$cumProba, out$varOrder))
  expect_identical(tabulate(out$omega + 1L, 3)[3], sum(u > 0.15))
})

test_that("draw_omega draws like R's weighted sampling with replacement", {
  # sample.int(prob =) over fewer than 200 categories uses the same sort, the
  # same running sums and one uniform per draw; with weights that sum to 1
  # exactly it does not rescale them, so the two agree draw for draw, ties in
  # the sort included.
  set.seed(99)
  for (i in 1:120) {
    n <- sample(c(1:5, 8L, 13L, 40L), 1)
    parts <- tabulate(sample.int(n, 64, replace = TRUE), n)
    if (i %% 4 == 0 && n %in% c(1, 2, 4, 8)) parts <- rep(64 / n, n) # all tied
    p <- parts / 64
    m <- sample(0:30, 1)
    seed <- 1000L + i
    set.seed(seed)
    want <- sample.int(n, m, replace = TRUE, prob = p) - 1L
    want_state <- .Random.seed
    out <- run_seeded("quill_draw_omega", draw_args(p, m), seed)
    expect_identical(out$omega[seq_len(m)], want, info = paste("case", i))
    expect_identical(out$rngState, want_state, info = paste("case", i))
    expect_identical(out$proba, p)
    expect_identical(out$cumProba, Reduce(`+`, p[out$varOrder + 1L], accumulate = TRUE))
    expect_identical(sort(out$varOrder), seq_len(n) - 1L)
    expect_false(is.unsorted(rev(p[out$varOrder + 1L])))
  }
})
