# The procedures take their work space from R's transient allocator and the
# presort its buffers from R's checked heap; neither may stay behind, not
# after a successful call and not after a refused one (an R error jumps out
# of the native code).

test_that("hundreds of calls, refused ones included, do not grow resident memory", {
  skip_on_cran()
  skip_if_not(file.exists("/proc/self/status"), "needs /proc")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "the sanitizer keeps freed memory in quarantine")
  rel_skip_without("classAgregTree")
  rel_skip_without("classLearn")

  set.seed(5)
  v <- 40L; n <- 1500L
  x <- matrix(stats::rnorm(v * n), v, n)
  y <- rep_len(1:3, n)
  x[1, ] <- x[1, ] + y
  agreg <- rel_agreg_args(x, y, 3L, treeCount = 2L, iterationCount = 1L,
                          varsPerTree = 3L, topCount = 3L, nodeCapacity = 31L)
  learn <- rel_learn_args(x, y, 3L, xtest = x[, 1:200], ytest = y[1:200],
                          treeCount = 2L, varsPerTree = 3L, topVarCount = 6L,
                          nodeCapacity = 31L)
  xbad <- x; xbad[v, n] <- NA
  agreg_bad <- agreg; agreg_bad$x <- as.double(xbad)  # refused by the library's own scan
  learn_bad <- learn; learn_bad$classPrior <- c(0, 0, 0)

  agreg_bad_naok <- agreg_bad
  # Refused only after its bounded attempts: every variable follows the
  # class, and only class 1 carries weight.
  yl <- rep_len(1:3, 150)
  learn_bad_late <- rel_learn_args(matrix(rep(yl, each = 4), 4) + 0, yl, 3L, treeCount = 2L,
                                   varsPerTree = 2L, topVarCount = 4L, classPrior = c(1, 0, 0))
  users <- exists("learn_weights", asNamespace("quill")) && exists("learn_curves", asNamespace("quill"))
  ux <- t(x[, 1:300]); uy <- factor(y[1:300])
  calls <- 0L
  one_round <- function() {
    call_routine("classAgregTree", agreg)
    call_routine("classLearn", learn)
    try(call_routine("classAgregTree", agreg_bad_naok, naok = TRUE), silent = TRUE)
    try(call_routine("classLearn", learn_bad), silent = TRUE)
    try(call_routine("classLearn", learn_bad_late), silent = TRUE)
    calls <<- calls + 5L
    if (users) {
      rel_fun("learn_weights")(ux, uy, trees = 2, iterations = 2, verbose = FALSE)
      rel_fun("learn_curves")(ux, uy, ux[1:50, ], uy[1:50], score = seq_len(v), trees = 2)
      try(rel_fun("learn_weights")(ux, uy, trees = -1), silent = TRUE)
      calls <<- calls + 3L
    }
    invisible(NULL)
  }
  for (i in 1:20) one_round()            # let R's heap settle
  # Batches of equal work: a leak grows every batch by the same amount,
  # while the allocator's one-time growth (glibc raises its mmap threshold
  # after large frees) settles after the first.
  rss <- numeric(4)
  calls <- 0L
  for (b in 1:4) {
    if (b > 1) for (i in seq_len(25)) one_round()
    gc(); gc()
    rss[b] <- rel_rss_mb()
  }
  growth <- diff(rss)
  message(sprintf("resident memory over %d calls in 3 batches: %.1f MB -> %.1f MB (batches %s MB)",
                  calls, rss[1], rss[4], paste(sprintf("%+.1f", growth), collapse = ", ")))
  # the last two batches, 400 calls, against the highest level before
  # them: in a session that has run the whole suite the allocator may hand
  # back tens of MB in one batch and take them again in the next
  expect_lt(rss[4] - max(rss[1:2]), 20)
  expect_lt(min(growth), 2)       # a leak shows in every batch
})
