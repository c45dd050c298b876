# A user who presses Ctrl-C during a long run must get the prompt back at
# once, with a session that still works and whose random stream and results
# are not poisoned by the aborted call.

rel_interrupt_session <- function(env = character()) {
  skip_on_cran()
  skip_if_not_installed("callr")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "interrupt timing is meaningless under a sanitizer")
  lib <- dirname(find.package("quill"))
  rs <- callr::r_session$new(callr::r_session_options(libpath = c(lib, .libPaths()),
                                                      env = env),
                             wait = TRUE)
  rs$run(function() invisible(loadNamespace("quill")))
  rs$run(function(files) for (f in files) sys.source(f, globalenv()),
         args = list(routine_helper_files()))
  rs
}

# Starts `long` in the session, interrupts it once it is inside the native
# call and returns the seconds from the interrupt to the session's answer
# (a figure for the log: the runs would take hours unless the interrupt
# ends them, and the waits below only end a session that hangs).
# `long` gets the file to create once it starts, and `args`.
rel_interrupt_latency <- function(rs, long, label, args = list()) {
  marker <- tempfile("quill-running-")
  rs$call(long, args = c(list(marker = marker), args))
  deadline <- Sys.time() + 300
  while (!file.exists(marker) && Sys.time() < deadline) Sys.sleep(0.02)
  expect_true(file.exists(marker))
  Sys.sleep(1)  # well inside the native call by now
  expect_equal(rs$get_state(), "busy")
  t0 <- Sys.time()
  rs$interrupt()
  state <- rs$poll_process(300000)
  res <- rs$read()
  latency <- as.double(difftime(Sys.time(), t0, units = "secs"))
  message(sprintf("interrupt latency of %s: %.3f s", label, latency))
  expect_equal(state, "ready")
  expect_null(res$result)
  expect_match(conditionMessage(res$error), "interrupt")
  expect_equal(rs$run(function() 1 + 1), 2)
  latency
}

# A small seeded run, the same in the interrupted session and a fresh one,
# which first sources the helper files.
rel_small_runs <- function(files) {
  loadNamespace("quill")
  for (f in files) sys.source(f, globalenv())
  set.seed(2024)
  v <- 6L; n <- 30L
  x <- matrix(stats::rnorm(v * n), v, n)
  y <- rep_len(1:2, n)
  x[2, ] <- x[2, ] + 2 * y
  agreg <- call_routine("classAgregTree", classAgregTree_args(
    x, y, 2L, options = c(2L, 1L, 1L, 0L), treeCount = 4L, iterationCount = 6L,
    stableIteration = 0L))
  learn <- call_routine("classLearn", classLearn_args(
    x, y, 2L, topVarCount = 4L, testX = x[, 1:10], testLabel = y[1:10]))
  list(agreg, learn, .Random.seed)
}

# A run of `routine` far longer than a test waits, on v x n noise with one
# informative variable; the argument list comes from the routine's builder
# with `settings`. It runs in the session, where the helpers are sourced.
rel_long_native_run <- function(marker, seed, v, n, routine, settings) {
  set.seed(seed)
  x <- matrix(stats::rnorm(v * n), v, n)
  y <- rep_len(1:2, n)
  x[1, ] <- x[1, ] + y
  args <- do.call(paste0(routine, "_args"), c(list(x, y, 2L), settings))
  writeLines("started", marker)
  call_routine(routine, args)
  "finished"
}

rel_expect_sound_after_interrupt <- function(routine, seed, v, n, settings) {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without(routine)
  rel_interrupt_latency(rs, rel_long_native_run, routine,
                        list(seed = seed, v = v, n = n, routine = routine, settings = settings))
  files <- routine_helper_files()
  expect_identical(rs$run(rel_small_runs, args = list(files)),
                   callr::r(rel_small_runs, args = list(files),
                            libpath = c(dirname(find.package("quill")), .libPaths())))
}

test_that("an interrupted classAgregTree run ends and leaves the session sound", {
  # Small trees, so that the gap between two interrupt checks is short.
  rel_expect_sound_after_interrupt("classAgregTree", seed = 11, v = 300L, n = 600L, list(
    treeCount = 50L, iterationCount = 100000L, stableIteration = 0L, varsPerTree = 20L,
    topCount = 5L, nodeCapacity = 31L))
})

test_that("an interrupted classLearn run ends and leaves the session sound", {
  rel_expect_sound_after_interrupt("classLearn", seed = 12, v = 200L, n = 2000L, list(
    treeCount = 2000000L, varsPerTree = 5L, topVarCount = 50L, nodeCapacity = 63L))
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
  # A fixed mmap threshold: glibc otherwise raises it after the first large
  # free, so that later work spaces come from the heap, whose freed pages
  # stay resident or not depending on the session's earlier allocations.
  # Fixed, every work space is mapped and its release shows in the figure.
  rs <- rel_interrupt_session(c(MALLOC_MMAP_THRESHOLD_ = "131072"))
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
    args <- classAgregTree_args(x, y, 2L, options = c(0L, 1L, 1L, 0L), treeCount = 20L,
                                iterationCount = 100000L, stableIteration = 0L,
                                varsPerTree = 22L, topCount = 5L, nodeCapacity = 63L)
    assign("quill_long_args", args, globalenv())
    ## the same work space for one iteration, run to its end
    args$iterationCount <- 1L
    assign("quill_short_args", args, globalenv())
    invisible(NULL)
  })
  rss <- function() rs$run(function() {
    gc(); gc()
    st <- readLines("/proc/self/status")
    as.numeric(sub("^VmRSS:\\s*([0-9]+).*$", "\\1", grep("^VmRSS:", st, value = TRUE))) / 1024
  })
  cycle <- function() {
    rs$call(function() call_routine("classAgregTree", quill_long_args))
    Sys.sleep(0.4)
    rs$interrupt()
    rs$poll_process(300000)
    res <- rs$read()
    expect_null(res$result)
  }
  # Where an interrupt lands depends on how busy the machine is (before the
  # native call nothing is allocated, and R's heap may grow once when a
  # later one lands inside it). A leak of the work space grows the session
  # by tens of MB at every interrupted run, so the smallest growth of a run
  # tells, however the interrupts landed.
  rs$run(function() invisible(call_routine("classAgregTree", quill_short_args)))
  cycle()
  sizes <- rss()
  for (i in 1:6) {
    cycle()
    sizes <- c(sizes, rss())
  }
  message(sprintf("resident memory of the session over 6 interrupted runs: %.1f MB -> %.1f MB",
                  sizes[1], sizes[length(sizes)]))
  expect_lt(min(diff(sizes)), 5)
})

test_that("interrupted threaded runs end and leave the pool usable", {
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

test_that("an interrupted native screen ends and leaves the pool usable", {
  rs <- rel_interrupt_session()
  on.exit(rs$close(), add = TRUE)
  rel_skip_without_r("screenKernel")
  screened <- function() {
    sim <- quill::simulate_wide(n = 50, p = 400, informative = 5, seed = 4)
    set.seed(9)
    fit <- quill::learn_weights(sim$x, sim$y, zoom_size = 20, trees = 20, threads = 2,
                                verbose = FALSE)
    fit$call <- NULL
    list(fit, .Random.seed)
  }
  rel_interrupt_latency(rs, function(marker) {
    sim <- quill::simulate_wide(n = 400, p = 5000, informative = 10, seed = 15)
    writeLines("started", marker)
    # 100,000 trees per variable: hours, unless the interrupt ends them
    quill::learn_weights(sim$x, sim$y, screen_listings = 100000, zoom_size = 50,
                         threads = 2, verbose = FALSE)
    "finished"
  }, "the native screen on 2 threads")
  lib <- dirname(find.package("quill"))
  expect_identical(rs$run(screened), callr::r(screened, libpath = c(lib, .libPaths())))
})
