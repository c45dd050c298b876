# A user who presses Ctrl-C during a long weighting run must get the
# prompt back at once, with a session that still works and whose random
# stream and results are not poisoned by the aborted call.

test_that("an interrupted classAgregTree run ends quickly and leaves the session sound", {
  skip_on_cran()
  skip_if_not_installed("callr")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "interrupt timing is meaningless under a sanitizer")
  rel_skip_without("classAgregTree")

  lib <- dirname(find.package("quill"))
  rs <- callr::r_session$new(callr::r_session_options(libpath = c(lib, .libPaths())),
                             wait = TRUE)
  on.exit(rs$close(), add = TRUE)
  rs$run(function() invisible(loadNamespace("quill")))

  marker <- tempfile("quill-running-")
  # Big enough that the run lasts far longer than the test waits; small
  # trees so that the gap between two interrupt checks is short.
  rs$call(function(marker) {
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
  }, args = list(marker = marker))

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
  message(sprintf("interrupt latency of classAgregTree: %.3f s", latency))
  expect_equal(state, "ready")
  expect_null(res$result)
  expect_match(conditionMessage(res$error), "interrupt")
  expect_lt(latency, 2)

  # The session answers, and a seeded run there matches a fresh session.
  expect_equal(rs$run(function() 1 + 1), 2)
  small <- function() {
    loadNamespace("quill")
    set.seed(2024)
    v <- 6L; n <- 30L
    x <- matrix(stats::rnorm(v * n), v, n)
    y <- rep_len(1:2, n)
    x[2, ] <- x[2, ] + 2 * y
    r <- .C("classAgregTree", as.double(x), c(v, n), as.integer(y), 2L,
            c(2L, 1L, 1L, 0L), 4L, 6L, 0L, 2L, 2L, 15L, integer(4),
            integer(60), integer(60), integer(120), integer(60), double(60),
            integer(n * 4), double(7), double(v), PACKAGE = "quill")
    list(r, .Random.seed)
  }
  after <- rs$run(small)
  fresh <- callr::r(small, libpath = c(lib, .libPaths()))
  expect_identical(after, fresh)
})
