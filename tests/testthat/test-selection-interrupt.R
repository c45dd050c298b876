## Ctrl-C during a sequential selection gives the prompt back with a sound
## session: the generator kind, the output, the plan and later seeded runs
## are as they were.

test_that("an interrupted sequential selection leaves the session usable", {
    skip_on_cran()
    skip_if_not_installed("callr")
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "interrupt timing is meaningless under a sanitizer")
    libs <- c(dirname(find.package("quill")), .libPaths())
    rs <- callr::r_session$new(callr::r_session_options(libpath = libs),
                               wait = TRUE)
    on.exit(rs$close(), add = TRUE)
    rs$run(function() invisible(loadNamespace("quill")))
    marker <- tempfile("quill-selecting-")
    rs$call(function(marker) {
        sim <- quill::simulate_wide(n = 60, p = 300, informative = 5, seed = 1)
        set.seed(1)
        writeLines("started", marker)
        quill::select_variables(sim$x, sim$y, trees = 50, iterations = 1e5,
                                check_period = 0, folds = 3, repeats = 2,
                                keep_forest = FALSE)
        "finished"
    }, args = list(marker = marker))
    ## the waits only end a session that hangs
    deadline <- Sys.time() + 300
    while (!file.exists(marker) && Sys.time() < deadline) Sys.sleep(0.02)
    expect_true(file.exists(marker))
    Sys.sleep(1)  # inside the first task's learn_weights() by now
    expect_identical(rs$get_state(), "busy")
    rs$interrupt()
    expect_identical(rs$poll_process(300000), "ready")
    res <- rs$read()
    expect_null(res$result)
    expect_match(conditionMessage(res$error), "interrupt")
    state <- rs$run(function()
        list(kind = RNGkind(), sinks = sink.number(),
             sequential = inherits(future::plan(), "sequential"),
             echo = utils::capture.output(cat("still here\n"))))
    expect_identical(state, list(kind = c("Mersenne-Twister", "Inversion", "Rejection"),
                                 sinks = 0L, sequential = TRUE, echo = "still here"))
    small <- function() {
        sim <- quill::simulate_wide(n = 24, p = 12, informative = 3, seed = 2)
        set.seed(3)
        sel <- quill::select_variables(sim$x, sim$y, trees = 8, iterations = 4,
                                       folds = 2, repeats = 2,
                                       keep_forest = FALSE)
        sel$call <- NULL
        list(sel, .Random.seed)
    }
    expect_identical(rs$run(small), callr::r(small, libpath = libs))
})
