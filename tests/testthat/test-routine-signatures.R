# The tests build every .C() call from routine_signatures. The registration
# checks only the number of arguments, so a wrong storage type or order in the
# table would hand a routine garbage without any error: the table must be the
# C declarations themselves.

test_that("every registered .C() routine has a signature of its registered length", {
  registered <- getDLLRegisteredRoutines("quill")$.C
  counts <- vapply(registered, function(r) as.integer(r$numParameters), 0L)
  names(counts) <- vapply(registered, function(r) r$name, "")
  expect_setequal(names(routine_signatures), names(counts))
  expect_identical(lengths(routine_signatures)[names(counts)], counts)
})

test_that("the signatures are the declarations of the C headers", {
  root <- test_path("..", "..")
  headers <- c(system.file("include", "quill.h", package = "quill"),
               file.path(root, "src", "faces", "package_entries.h"),
               file.path(root, "src", "faces", "testing", "test_entries.h"))
  skip_if_not(all(file.exists(headers[-1])), "needs the package's sources")
  declared <- do.call(c, lapply(headers, function(f) {
    parse_declarations(paste(readLines(f), collapse = "\n"))
  }))
  ours <- parse_declarations(routine_declarations)
  ours <- c(ours, lapply(routine_aliases, function(routine) ours[[routine]]))
  expect_setequal(names(ours), names(routine_signatures))
  for (routine in names(ours)) {
    expect_identical(declared[[routine]], ours[[routine]], info = routine)
  }
})
