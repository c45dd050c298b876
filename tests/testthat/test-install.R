## Covers the README's install command and .ci/ (no R file).
## The README's install command and the scripts it runs, from the source
## tree (a check of the built package has no .ci folder: skipped there).

sourceRoot <- function() {
    root <- normalizePath(file.path(testthat::test_path(), "..", ".."),
                          mustWork = FALSE)
    if (!file.exists(file.path(root, ".ci", "install-package")))
        testthat::skip("needs the source tree")
    ## A preloaded sanitizer runtime follows the scripts into every R they
    ## start, which it was not built for; the scripts hold no native code.
    testthat::skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")),
                      "scripts started under a preloaded sanitizer runtime")
    root
}

runScript <- function(script, args = character(), env = character()) {
    out <- suppressWarnings(system2(script, args, stdout = TRUE, stderr = TRUE,
                                    env = env))
    list(status = attr(out, "status") %||% 0L, output = paste(out, collapse = "\n"))
}
`%||%` <- function(a, b) if (is.null(a)) b else a

test_that("missing packages come from R's own repositories, or a message says how to set one", {
    root <- sourceRoot()
    profile <- tempfile(fileext = ".R")
    on.exit(unlink(profile))
    writeLines('options(repos = c(CRAN = "@CRAN@"))', profile)
    r <- runScript(file.path(root, ".ci", "r-deps.sh"), "quillNoSuchPackage",
                   env = paste0("R_PROFILE_USER=", profile))
    expect_false(r$status == 0L)
    expect_match(r$output, "No package repository is configured", fixed = TRUE)
    expect_match(r$output, "options(repos = ", fixed = TRUE)
    expect_match(r$output, "quillNoSuchPackage", fixed = TRUE)
    ## nothing to install: no repository is needed at all
    r <- runScript(file.path(root, ".ci", "r-deps.sh"), "stats",
                   env = paste0("R_PROFILE_USER=", profile))
    expect_identical(r$status, 0L)
})

test_that("the project names no network address", {
    root <- sourceRoot()
    files <- list.files(root, recursive = TRUE, all.files = TRUE)
    files <- files[!grepl("^(\\.git/|src/.*\\.(o|so)$)", files)]
    text <- vapply(file.path(root, files), function(f)
        paste(readLines(f, warn = FALSE, encoding = "UTF-8"), collapse = "\n"),
        "")
    expect_identical(files[grepl("[a-z]+://", text, useBytes = TRUE)],
                     character())
})

test_that("the README's install builds the vignette and leaves the checkout clean", {
    skip_on_cran()
    root <- sourceRoot()
    for (pkg in c("knitr", "markdown"))
        skip_if_not_installed(pkg)
    readme <- readLines(file.path(root, "README.md"))
    expect_true(any(startsWith(readme, ".ci/install-package && ")))
    ## git keeps its own files (a background gc may repack them at any
    ## time): the checkout is the tree outside .git
    tree <- function() grep("^[.]git/", list.files(root, recursive = TRUE,
                                                   all.files = TRUE),
                            value = TRUE, invert = TRUE)
    before <- tree()
    lib <- tempfile("lib")
    on.exit(unlink(lib, recursive = TRUE))
    r <- runScript(file.path(root, ".ci", "install-package"), lib)
    expect_identical(r$status, 0L, info = r$output)
    expect_identical(tree(), before)
    page <- callr::r(function(lib) {
        v <- utils::vignette("quill", package = "quill", lib.loc = lib)
        file.path(v$Dir, "doc", v$PDF)
    }, list(lib))
    expect_true(file.exists(page))
    ## it opens without the network: no script or style sheet from elsewhere
    html <- paste(readLines(page, warn = FALSE), collapse = "\n")
    expect_false(grepl("(src|href)=\"[a-z]+://", html))
})
