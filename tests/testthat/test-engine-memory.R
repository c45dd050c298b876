## Settings whose records cannot fit in the machine's memory are refused
## before anything is allocated, naming the setting to lower.

test_that("the bound names the largest part and lets what fits through", {
    bound <- quill:::checkMemory
    cases <- list(
        list(c(trees = 6e10, iterations = 1e3), 2.5e10,
             "^trees: the records of these settings need about 60 GB of memory, more than the 25 GB this machine has; lower trees$"),
        list(c(trees = 1e3, iterations = 3e9, node_capacity = 2e9), 4e9,
             "^iterations: .*about 5 GB.*the 4 GB this machine has; lower iterations$"),
        list(c(n = 16e6), 1e6, "^n: .*16 MB.*1 MB"),
        list(c(k = 2000), 1500, "^k: .*2 kB.*1.5 kB"))
    for (case in cases)
        expect_error(bound(case[[1]], memory = case[[2]]), case[[3]],
                     info = names(case[[1]])[1])
    expect_identical(bound(c(trees = 10, iterations = 5), memory = 15), 15)
    ## where the memory cannot be read, only R's length limits apply
    expect_identical(bound(c(trees = 6e10), memory = NA_real_), 6e10)
})

test_that("the machine's memory is read where the system tells it", {
    memory <- quill:::machineMemory()
    if (file.exists("/proc/meminfo")) {
        expect_true(is.finite(memory) && memory > 1e8)
    } else {
        expect_identical(memory, NA_real_)
    }
})

test_that("the functions refuse settings beyond the memory before allocating", {
    skip_on_cran()
    skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "the sanitizer's shadow memory needs the address space")
    skip_if(!nzchar(Sys.which("bash")), "needs bash")
    memory <- quill:::machineMemory()
    ## every case needs more than 30 GB
    skip_if(is.na(memory) || memory > 3e10, "needs a machine with a known memory below 30 GB")
    big <- .Machine$integer.max
    cases <- list(
        list(sprintf("learn_weights(x, y, trees = %d, verbose = FALSE)", big), "^trees: the records"),
        list(sprintf("learn_weights(x, y, iterations = %d, verbose = FALSE)", big - 1L),
             "^iterations: the records"),
        list(sprintf("learn_curves(x, y, x, y, score = 1:3, trees = %d)", big), "^trees: the records"),
        list(sprintf("uniform_weights(%d)", big), "^n: the records"),
        list(sprintf("draw_variables(c(1, 2), %d)", big), "^k: the records"))
    ## In a child R with little address space an allocation the bound
    ## missed fails there, instead of filling this machine's memory.
    lib <- dirname(find.package("quill"))
    for (case in cases) {
        code <- paste0(".libPaths(c(", deparse(lib), ", .libPaths())); library(quill);",
                       "set.seed(1); x <- matrix(rnorm(60), 20); y <- rep(1:2, 10);",
                       "cat('MESSAGE:', tryCatch({", case[[1]], "; 'not refused'},",
                       "error = function(e) conditionMessage(e)), '\\n')")
        cmd <- paste("ulimit -v 3000000;", shQuote(file.path(R.home("bin"), "Rscript")),
                     "-e", shQuote(code))
        out <- suppressWarnings(system2("bash", c("-c", shQuote(cmd)), stdout = TRUE,
                                        stderr = TRUE))
        msg <- sub("^MESSAGE: ", "", grep("^MESSAGE:", out, value = TRUE))
        expect(length(msg) == 1L && grepl(case[[2]], msg),
               sprintf("%s: %s", case[[1]], paste(c(msg, utils::tail(out, 2)), collapse = " | ")))
    }
})
