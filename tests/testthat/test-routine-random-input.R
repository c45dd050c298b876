# Thousands of small random inputs, degenerate ones on purpose: every call
# either returns a result that passes the invariants or stops with an R
# error. A crash or a hang would end the test run, which is the point.

# The random cases of each procedure (each case seeds its own call, so that
# case i can be replayed alone) and the invariants of its results.
rel_random_kinds <- list(
  classAgregTree = list(case = "rel_random_agreg_case", problems = rel_agreg_problems),
  classLearn = list(case = "rel_random_learn_case", problems = rel_learn_problems))

# Runs cases 1..count of `routine`: how many were refused, and the broken
# invariants of the others, each named by the call that rebuilds its case.
rel_random_sweep <- function(routine, count, big = FALSE) {
  kind <- rel_random_kinds[[routine]]
  refused <- 0L; bad <- character()
  for (i in seq_len(count)) {
    a <- do.call(kind$case, list(i, big = big))
    out <- tryCatch({ utils::capture.output(res <- call_routine(routine, a)); "ok" },
                    error = function(e) conditionMessage(e))
    if (!identical(out, "ok")) { refused <- refused + 1L; next }
    p <- kind$problems(a, res)
    if (length(p)) {
      bad <- c(bad, sprintf("%s(%d%s): %s", kind$case, i, if (big) ", big = TRUE" else "",
                            paste(p, collapse = "; ")))
    }
  }
  list(tried = count, refused = refused, bad = bad)
}

rel_seconds_since <- function(t0) as.double(difftime(Sys.time(), t0, units = "secs"))

rel_expect_small_sweep <- function(routine) {
  rel_skip_without(routine)
  t0 <- Sys.time()
  s <- rel_random_sweep(routine, 3000)
  message(sprintf("%s: %d random inputs, %d refused, %d with broken invariants, %.1f s",
                  routine, s$tried, s$refused, length(s$bad), rel_seconds_since(t0)))
  expect_identical(head(s$bad, 10), character())
  expect_lt(s$refused, s$tried)
}

test_that("random small inputs to classAgregTree give valid results or R errors", {
  rel_expect_small_sweep("classAgregTree")
})

test_that("random small inputs to classLearn give valid results or R errors", {
  rel_expect_small_sweep("classLearn")
})

test_that("random medium inputs, deep trees included, keep the invariants", {
  rel_skip_without("classAgregTree")
  rel_skip_without("classLearn")
  t0 <- Sys.time()
  s <- lapply(c("classAgregTree", "classLearn"), rel_random_sweep, count = 1000, big = TRUE)
  bad <- unlist(lapply(s, `[[`, "bad"))
  message(sprintf("medium inputs: %d tried, %d refused, %d with broken invariants, %.1f s",
                  sum(vapply(s, `[[`, 0, "tried")), sum(vapply(s, `[[`, 0L, "refused")),
                  length(bad), rel_seconds_since(t0)))
  expect_identical(head(bad, 10), character())
})

test_that("a vector with huge entries still projects onto the simplex", {
  rel_skip_without("simplexe")
  # (s - 1) / n rounds to s / n once the sum s passes 2^53, and the shift then
  # leaves nothing positive.
  cases <- list(c(1e17), c(1e17, 0, -1), c(-1e300, 3e300), c(.Machine$double.xmax / 4, 0))
  for (p in cases) {
    r <- call_routine("simplexe", simplexe_args(p))$proba
    expect(length(rel_simplex_problems(r)) == 0,
           sprintf("simplexe(%s) gave (%s)", paste(format(p), collapse = ", "),
                   paste(format(r), collapse = ", ")))
  }
})

test_that("random vectors through simplexe, proba_init and quill_draw_omega", {
  rel_skip_without("simplexe")
  set.seed(77)
  tried <- 0L; bad <- character()
  for (i in seq_len(1500)) {
    n <- sample(0:12, 1)
    kind <- sample(4, 1)
    p <- switch(kind, stats::rnorm(n), stats::rnorm(n, sd = 1e6),
                sample(c(0, 1, -1), n, TRUE) + 0,
                stats::rnorm(n, sd = 10^sample(-300:14, 1)))
    tried <- tried + 1L
    r <- call_routine("simplexe", simplexe_args(p))
    # Rounding in the shift grows with the entries; the sum must stay near 1.
    pr <- rel_simplex_problems(r$proba, tol = 1e-12 * max(1, abs(p)))
    if (length(pr)) bad <- c(bad, sprintf("simplexe(%s): %s", paste(signif(p, 4), collapse = ", "), pr[1]))

    u <- call_routine("proba_init", list(proba = double(max(n, 1)), varCount = n))$proba
    if (n >= 1 && !isTRUE(all(u == 1 / n))) bad <- c(bad, sprintf("proba_init(%d)", n))
    if (n == 0 && any(u != 0)) bad <- c(bad, "proba_init(0) wrote")

    if (rel_has_native("quill_draw_omega")) {
      m <- sample(0:8, 1)
      # weights off the simplex too: draw_omega uses them as they stand
      w <- switch(sample(4, 1), r$proba, p, rep(NaN, n), stats::runif(n) * 1e300)
      if (n == 0) {
        set.seed(i)
        d <- call_routine("quill_draw_omega", draw_omega_args(
          double(1), varCount = 0L, omega = rep(-9L, max(m, 1)), varsPerTree = m,
          cumProba = double(1), varOrder = integer(1)))
        after <- .Random.seed
        set.seed(i)
        if (!identical(after, .Random.seed) || any(d$omega != -9L))
          bad <- c(bad, sprintf("draw_omega without variables, %d draws: wrote or drew", m))
        next
      }
      set.seed(i)
      d <- call_routine("quill_draw_omega",
                        draw_omega_args(w, omega = integer(max(m, 1)), varsPerTree = m))
      after <- .Random.seed
      set.seed(i); stats::runif(m)
      if (!identical(after, .Random.seed)) bad <- c(bad, sprintf("draw_omega(%d, %d) draws", n, m))
      if (m >= 1 && any(d$omega[seq_len(m)] < 0 | d$omega[seq_len(m)] >= n))
        bad <- c(bad, sprintf("draw_omega(%d, %d) index out of range", n, m))
      if (!identical(sort(d$varOrder), 0:(n - 1))) bad <- c(bad, "varOrder not a permutation")
    }
  }
  message(sprintf("weight vector routines: %d random inputs, %d problems", tried, length(bad)))
  expect_identical(head(bad, 10), character())
})

test_that("the presort orders degenerate columns and ranks them densely", {
  rel_skip_without("quill_test_makeA")
  # Signed zeros, subnormals, the largest doubles and ties everywhere: the
  # order must follow the values and equal values must share one rank.
  special <- c(-0, 0, 5e-324, -5e-324, .Machine$double.xmin, -.Machine$double.xmax,
               .Machine$double.xmax, 1, -1, 1 + .Machine$double.eps, -1e-300)
  tried <- 0L; bad <- character()
  for (i in seq_len(600)) {
    set.seed(300000L + i)
    v <- sample(1:4, 1); n <- sample(1:30, 1)
    x <- if (i %% 3 == 0) matrix(sample(special, v * n, TRUE), v, n)
         else if (i %% 3 == 1) {  # tie-free, signs and magnitudes mixed
           pool <- unique(c(special[-1], stats::rnorm(v * n) * 10^sample(-300:300, v * n, TRUE)))
           matrix(sample(pool, v * n), v, n)
         }
         else rel_random_x(v, n)
    tried <- tried + 1L
    r <- call_routine("quill_test_makeA", makeA_args(x))
    for (j in seq_len(v)) {
      ord <- r$sortOrder[(seq_len(n) - 1L) * v + j]
      rk <- r$valueRank[(seq_len(n) - 1L) * v + j]
      vals <- x[j, ]
      if (!identical(sort(ord), seq_len(n))) { bad <- c(bad, sprintf("case %d var %d: order not a permutation", i, j)); next }
      if (any(diff(vals[ord]) < 0)) bad <- c(bad, sprintf("case %d var %d: values out of order", i, j))
      if (n >= 2 && !identical(rk, match(vals, sort(unique(vals)))))  # one sample: not written
        bad <- c(bad, sprintf("case %d var %d: ranks not dense", i, j))
    }
  }
  message(sprintf("presort: %d random matrices, %d problems", tried, length(bad)))
  expect_identical(head(bad, 10), character())
})

rel_separable_case <- function(values, cut) {
  n <- length(values)
  y <- ifelse(values <= cut, 1L, 2L)
  x <- matrix(values, 1, n)
  rel_learn_args(x, y, 2L, xtest = x, ytest = y, treeCount = 1L, varsPerTree = 1L,
                 topVarCount = 1L, nodeCapacity = 2L * n + 1L, varScore = 1)
}

test_that("a single separable variable of any sign and magnitude is learnt exactly", {
  rel_skip_without("classLearn")
  # The internal presort decides which neighbours a split may separate; a
  # misordered column would leave impure leaves on separable data.
  tried <- 0L; bad <- character()
  for (i in seq_len(400)) {
    set.seed(400000L + i)
    n <- sample(4:40, 1)
    values <- unique(stats::rnorm(n) * 10^sample(-300:300, n, TRUE))
    if (i %% 4 == 0) values <- c(values, -0)  # a signed zero among them
    values <- unique(values)
    cut <- sort(values)[sample(length(values) - 1L, 1)]
    a <- rel_separable_case(values, cut)
    tried <- tried + 1L
    r <- call_routine("classLearn", a)
    if (r$trainError[1] != 0 || r$testError[1] != 0)
      bad <- c(bad, sprintf("case %d: training error %g, test error %g", i, r$trainError[1],
                            r$testError[1]))
  }
  message(sprintf("separable data: %d cases, %d problems", tried, length(bad)))
  expect_identical(head(bad, 10), character())
})

test_that("a split between two huge values gets a finite threshold", {
  rel_skip_without("classLearn")
  # (a + b) * 0.5 overflows to Inf once a + b passes the largest double, and
  # every sample then goes left (or right). a * 0.5 + b * 0.5 rounds the same
  # wherever the halves stay in the normal range.
  big <- .Machine$double.xmax
  for (values in list(c(0.6, 0.7, 0.8, 0.9) * big, -c(0.6, 0.7, 0.8, 0.9) * big)) {
    a <- rel_separable_case(values, sort(values)[2])
    r <- call_routine("classLearn", a)
    internal <- r$nodeState == 1L
    expect(all(is.finite(r$splitValue[internal])),
           sprintf("thresholds %s", paste(format(r$splitValue[internal]), collapse = ", ")))
    expect_identical(r$trainError[1], 0)
  }
})
