## Worker threads stay for the session once started, so a count far above
## the cores is capped, with a warning; R's generator runs on one thread.

test_that("thread counts above four per core are capped with a warning", {
    cases <- list(
        list(1000L, 15L, 60L, "^threads: 1000 threads is more than 60 \\(4 per core of this machine\\); using 60$"),
        list(9L, 2L, 8L, "^threads: 9 threads is more than 8"),
        list(8L, 2L, 8L, NA),
        list(1L, 1L, 1L, NA),
        ## cores unknown: nothing to cap by
        list(500L, NA_integer_, 500L, NA))
    for (case in cases) {
        info <- sprintf("%d threads on %s cores", case[[1]], case[[2]])
        run <- function() quill:::capThreads(case[[1]], "threads", case[[2]])
        if (is.na(case[[4]])) {
            expect_identical(expect_silent(run()), case[[3]], info = info)
        } else {
            expect_warning(got <- run(), case[[4]])
            expect_identical(got, case[[3]], info = info)
        }
    }
})

test_that("the cap applies to the argument and the option, not to R's generator", {
    cores <- parallel::detectCores()
    skip_if(is.na(cores), "the machine does not tell its cores")
    check <- quill:::checkThreads
    expect_warning(got <- check(1e6, "streams"), "^threads: 1000000 threads is more than")
    expect_identical(got, 4L * as.integer(cores))
    old <- options(quill.threads = 1e6)
    expect_warning(got <- check(NULL, "streams"), "^option quill.threads: ")
    options(old)
    expect_identical(got, 4L * as.integer(cores))
    expect_warning(got <- check(1e6, "sequential"), "^threads: rng = \"sequential\"")
    expect_identical(got, 1L)
})
