# A user who presses Ctrl-C during a long run must get the prompt back at
# once, with a session that still works and whose random stream and results
# are not poisoned by the aborted call.

rel_interrupt_session <- function() {
  skip_on_cran()
  skip_if_not_installed("callr")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "interrupt timing is meaningless under a sanitizer")
  lib <- dirname(find.package("quill"))
  rs <- callr::r_session$new(callr::r_session_options(libpath = c(lib, .libPaths())),
                             wait = TRUE)
  rs$run(function() invisible(loadNamespace("quill")))
  rs
}

# Starts `long` in the session, interrupts it once it is inside the native
# call and returns the seconds from the interrupt to the session's answer.
rel_interrupt_latency <- function(rs, long, label) {
  marker <- tempfile("quill-running-")
  rs$call(long, args = list(marker = marker))
  deadline <- Sys.time() + 20
  while (!file.exists(marker) && Sys.time() < deadline) Sys.sleep(0.02)
  expect_true(file.exists(marker))
  Sys.sleep(1)  # well inside the native call by now
  expect_equal(rs$get_state(), "busy")
  t0 <- Sys.time()
  rs$interrupt()
  state <- rs$poll_process(5000)
  res <- rs$read()
  latency <- as.double(difftime(Sys.time(), t0, units = "secs"))
  message(sprintf("interrupt latency of %s: %.3f s", label, latency))
  expect_equal(state, "ready")
  expect_null(res$result)
  expect_match(conditionMessage(res$error), "interrupt")
  expect_lt(latency, 2)
  expect_equal(rs$run(function() 1 + 1), 2)
  latency
}

# A small seeded run, the same in the interrupted session and a fresh one.
rel_small_runs <- function() {
  loadNamespace("quill")
  set.seed(2024)
  v <- 6L; n <- 30L
  x <- matrix(stats::rnorm(v * n), v, n)
  y <- rep_len(1:2, n)
  x[2, ] <- x[2, ] + 2 * y
  agreg <- .C("classAgregTree", as.double(x), c(v, n), as.integer(y), 2L,
              c(2L, 1L, 1L, 0L), 4L, 6L, 0L, 2L, 2L, 15L, integer(4),
              integer(60), integer(60), integer(120), integer(60), double(60),
              integer(n * 4), double(7), double(v), PACKAGE = "quill")
  learn <- .C("classLearn", as.double(x), c(v, n), as.integer(y), 2L, 5L, 2L, 4L,
              c(1, 1), c(1, 1), integer(2 * n), 15L, integer(5), integer(15), integer(15),
              integer(30), integer(15), double(15), as.double(x[, 1:10]), as.integer(y[1:10]),
              10L, double(20), integer(10), integer(n), double(5), double(5),
              as.double(6:1), 0L, c(1, 1), PACKAGE = "quill")
  list(agreg, learn, .Random.seed)
}

test_that("an interrupted classAgregTree run ends quickly and leaves the session sound", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without("classAgregTree")
  # Far longer than the test waits; small trees, so that the gap between
  # two interrupt checks is short.
  rel_interrupt_latency(rs, function(marker) {
    set.seed(11)
    v <- 300L; n <- 600L
    x <- matrix(stats::rnorm(v * n), v, n)
    y <- rep_len(1:2, n)
    x[1, ] <- x[1, ] + y
    args <- list(as.double(x), c(v, n), as.integer(y), 2L, c(0L, 0L, 0L, 0L),
                 50L, 100000L, 0L, 20L, 5L, 31L, integer(50), integer(31),
                 integer(31), integer(62), integer(31), double(31), integer(1),
                 double(100001), double(v))
    writeLines("started", marker)
    do.call(.C, c(list("classAgregTree"), args, PACKAGE = "quill"))
    "finished"
  }, "classAgregTree")
  expect_identical(rs$run(rel_small_runs),
                   callr::r(rel_small_runs, libpath = c(dirname(find.package("quill")), .libPaths())))
})

test_that("an interrupted classLearn run ends quickly and leaves the session sound", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without("classLearn")
  rel_interrupt_latency(rs, function(marker) {
    set.seed(12)
    v <- 200L; n <- 2000L; tc <- 2000000L
    x <- matrix(stats::rnorm(v * n), v, n)
    y <- rep_len(1:2, n)
    x[1, ] <- x[1, ] + y
    writeLines("started", marker)
    .C("classLearn", as.double(x), c(v, n), as.integer(y), 2L, tc, 5L, 50L,
       c(1, 1), c(1, 1), integer(2 * n), 63L, integer(tc), integer(63), integer(63),
       integer(126), integer(63), double(63), as.double(x), as.integer(y), n,
       double(2 * n), integer(n), integer(n), double(tc), double(tc),
       as.double(v:1), 0L, c(1, 1), PACKAGE = "quill")
    "finished"
  }, "classLearn")
  expect_identical(rs$run(rel_small_runs),
                   callr::r(rel_small_runs, libpath = c(dirname(find.package("quill")), .libPaths())))
})

test_that("an interrupted silent learn_weights gives the console back", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without_r("learn_weights")
  # verbose = FALSE diverts the progress lines; an interrupt must not leave
  # the diversion in place, or the session would go silent.
  rel_interrupt_latency(rs, function(marker) {
    set.seed(13)
    x <- matrix(stats::rnorm(600 * 300), 600)
    y <- rep_len(c("a", "b"), 600)
    writeLines("started", marker)
    quill::learn_weights(x, y, trees = 50, iterations = 100000, vars_per_tree = 20,
                         check_period = 0, node_capacity = 31, verbose = FALSE)
    "finished"
  }, "learn_weights")
  expect_identical(rs$run(function() sink.number()), 0L)
  expect_identical(rs$run(function() utils::capture.output(cat("still here\n"))), "still here")
})

test_that("interrupted runs leave no work space behind", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without("classAgregTree")
  skip_if_not(file.exists("/proc/self/status"), "needs /proc")
  # Each run takes tens of MB of transient work space; an interrupt jumps
  # out of the native code, and R must still reclaim all of it.
  rs$run(function() {
    set.seed(14)
    v <- 500L; n <- 2000L
    y <- rep_len(1:2, n)
    x <- matrix(stats::rnorm(v * n), v, n)
    args <- list(as.double(x), c(v, n), as.integer(y), 2L, c(0L, 1L, 1L, 0L),
                 20L, 100000L, 0L, 22L, 5L, 63L, integer(20), integer(63 * 20),
                 integer(63 * 20), integer(126 * 20), integer(63 * 20), double(63 * 20),
                 integer(n * 20), double(100001), double(v))
    assign("quill_long_args", args, globalenv())
    invisible(NULL)
  })
  rss <- function() rs$run(function() {
    gc(); gc()
    st <- readLines("/proc/self/status")
    as.numeric(sub("^VmRSS:\\s*([0-9]+).*$", "\\1", grep("^VmRSS:", st, value = TRUE))) / 1024
  })
  cycle <- function() {
    rs$call(function() do.call(.C, c(list("classAgregTree"), quill_long_args, PACKAGE = "quill")))
    Sys.sleep(0.4)
    rs$interrupt()
    rs$poll_process(5000)
    res <- rs$read()
    expect_null(res$result)
  }
  cycle()
  first <- rss()
  for (i in 1:6) cycle()
  last <- rss()
  message(sprintf("resident memory of the session over 6 interrupted runs: %.1f MB -> %.1f MB",
                  first, last))
  expect_lt(last - first, 20)
})

test_that("interrupted threaded runs end quickly and leave the pool usable", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without_r("learn_weights")
  threaded <- function() {
    sim <- quill::simulate_wide(n = 60, p = 40, informative = 4, seed = 3)
    set.seed(8)
    a <- quill::learn_weights(sim$x, sim$y, trees = 20, iterations = 5, threads = 2,
                              verbose = FALSE)
    set.seed(8)
    b <- quill::learn_curves(sim$x[1:40, ], sim$y[1:40], sim$x[41:60, ], sim$y[41:60],
                             score = a, trees = 30, threads = 2)
    a$call <- b$call <- NULL
    list(a, b, .Random.seed)
  }
  rel_interrupt_latency(rs, function(marker) {
    sim <- quill::simulate_wide(n = 300, p = 3000, informative = 10, seed = 13)
    writeLines("started", marker)
    quill::learn_weights(sim$x, sim$y, trees = 500, iterations = 100000, threads = 2,
                         check_period = 0, verbose = FALSE)
    "finished"
  }, "learn_weights on 2 threads")
  rel_interrupt_latency(rs, function(marker) {
    sim <- quill::simulate_wide(n = 1000, p = 200, informative = 10, seed = 14)
    writeLines("started", marker)
    quill::learn_curves(sim$x[1:800, ], sim$y[1:800], sim$x[801:1000, ],
                        sim$y[801:1000], score = 200:1, trees = 1e6, top_count = 50,
                        threads = 2)
    "finished"
  }, "learn_curves on 2 threads")
  lib <- dirname(find.package("quill"))
  expect_identical(rs$run(threaded), callr::r(threaded, libpath = c(lib, .libPaths())))
})
