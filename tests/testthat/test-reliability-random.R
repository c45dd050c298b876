# Thousands of small random inputs, degenerate ones on purpose: every call
# either returns a result that passes the invariants or stops with an R
# error. A crash or a hang would end the test run, which is the point.

test_that("random small inputs to classAgregTree give valid results or R errors", {
  rel_skip_without("classAgregTree")
  tried <- 0L; refused <- 0L; bad <- character()
  t0 <- Sys.time()
  for (i in seq_len(3000)) {
    a <- rel_random_agreg_case(i)  # also seeds the call
    tried <- tried + 1L
    out <- tryCatch({ utils::capture.output(res <- rel_call("classAgregTree", a)); "ok" },
                    error = function(e) conditionMessage(e))
    if (!identical(out, "ok")) { refused <- refused + 1L; next }
    p <- rel_agreg_problems(a, res)
    if (length(p)) bad <- c(bad, sprintf("rel_random_agreg_case(%d): %s", i, paste(p, collapse = "; ")))
  }
  message(sprintf("classAgregTree: %d random inputs, %d refused, %d with broken invariants, %.1f s",
                  tried, refused, length(bad), as.double(difftime(Sys.time(), t0, units = "secs"))))
  expect_identical(head(bad, 10), character())
  expect_lt(refused, tried)
})

test_that("random small inputs to classLearn give valid results or R errors", {
  rel_skip_without("classLearn")
  tried <- 0L; refused <- 0L; bad <- character()
  t0 <- Sys.time()
  for (i in seq_len(3000)) {
    a <- rel_random_learn_case(i)
    tried <- tried + 1L
    out <- tryCatch({ res <- rel_call("classLearn", a); "ok" },
                    error = function(e) conditionMessage(e))
    if (!identical(out, "ok")) { refused <- refused + 1L; next }
    p <- rel_learn_problems(a, res)
    if (length(p)) bad <- c(bad, sprintf("rel_random_learn_case(%d): %s", i, paste(p, collapse = "; ")))
  }
  message(sprintf("classLearn: %d random inputs, %d refused, %d with broken invariants, %.1f s",
                  tried, refused, length(bad), as.double(difftime(Sys.time(), t0, units = "secs"))))
  expect_identical(head(bad, 10), character())
  expect_lt(refused, tried)
})

test_that("a vector with huge entries still projects onto the simplex", {
  rel_skip_without("simplexe")
  # (s - 1) / n rounds to s / n once the sum s passes 2^53, and the shift then
  # leaves nothing positive.
  cases <- list(c(1e17), c(1e17, 0, -1), c(-1e300, 3e300), c(.Machine$double.xmax / 4, 0))
  for (p in cases) {
    r <- .C("simplexe", proba = p, varCount = length(p), PACKAGE = "quill")$proba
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
    r <- .C("simplexe", proba = as.double(p), varCount = as.integer(n), PACKAGE = "quill")
    # Rounding in the shift grows with the entries; the sum must stay near 1.
    pr <- rel_simplex_problems(r$proba, tol = 1e-12 * max(1, abs(p)))
    if (length(pr)) bad <- c(bad, sprintf("simplexe(%s): %s", paste(signif(p, 4), collapse = ", "), pr[1]))

    u <- .C("proba_init", proba = double(max(n, 1)), varCount = as.integer(n), PACKAGE = "quill")$proba
    if (n >= 1 && !isTRUE(all(u == 1 / n))) bad <- c(bad, sprintf("proba_init(%d)", n))
    if (n == 0 && any(u != 0)) bad <- c(bad, "proba_init(0) wrote")

    if (rel_has_native("quill_draw_omega")) {
      m <- sample(0:8, 1)
      # weights off the simplex too: draw_omega uses them as they stand
      w <- switch(sample(4, 1), r$proba, p, rep(NaN, n), stats::runif(n) * 1e300)
      if (n == 0) {
        set.seed(i)
        d <- .C("quill_draw_omega", proba = double(1), varCount = 0L, omega = rep(-9L, max(m, 1)),
                varsPerTree = as.integer(m), cumProba = double(1), varOrder = integer(1),
                PACKAGE = "quill")
        after <- .Random.seed
        set.seed(i)
        if (!identical(after, .Random.seed) || any(d$omega != -9L))
          bad <- c(bad, sprintf("draw_omega without variables, %d draws: wrote or drew", m))
        next
      }
      set.seed(i)
      d <- .C("quill_draw_omega", proba = w, varCount = as.integer(n), omega = integer(max(m, 1)),
              varsPerTree = as.integer(m), cumProba = double(n), varOrder = integer(n),
              NAOK = TRUE, PACKAGE = "quill")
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
