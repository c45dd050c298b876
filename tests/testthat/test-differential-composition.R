# The procedures' fast paths must equal the literal composition of the
# library's own exported pieces (presort, copy, compaction, variable draw,
# growth, thresholds, prediction, error routines), composed in R by the
# procedures' steps. R's runif draws and the pieces' bracketed draws share one
# stream, so .Random.seed is compared too.

composition_entries <- c("quill_test_makeA", "quill_test_matrixCopy",
                         "quill_test_modA", "quill_draw_omega",
                         "quill_test_buildtree", "quill_test_Xtranslate",
                         "quill_test_predictClassTree", "quill_test_oobTree",
                         "quill_test_oobTreeWeight", "quill_test_TestSetError",
                         "quill_test_inbagError")

test_that("classForest equals the composition of the exported routines", {
  skip_if_not(all(vapply(c(composition_entries, "quill_test_classForest"),
                         lit_has_entry, logical(1))))
  for (seed in 1:30) {
    wide <- seed %% 5 == 0
    a <- lit_random_classForest_case(seed, wide = wide)
    lib <- lit_seeded(seed, function() lit_lib_classForest(a))
    comp <- lit_seeded(seed, function() lit_classForest(a, lit_lib_ops))
    expect_identical(lib$value, comp$value,
                     info = paste("seed", seed, "wide", wide, "differs in:",
                                  paste(lit_differing(lib$value, comp$value), collapse = " ")))
    expect_identical(lib$seed, comp$seed, info = paste("seed", seed))
  }
})

test_that("classAgregTree equals the composition of the exported routines", {
  skip_if_not(all(vapply(c(composition_entries, "classAgregTree"), lit_has_entry,
                         logical(1))))
  for (seed in 201:225) {
    wide <- seed %% 4 == 0
    a <- lit_random_classAgregTree_case(seed, wide = wide)
    lines <- NULL
    lib <- lit_seeded(seed, function() {
      lines <<- capture.output(r <- lit_lib_classAgregTree(a))
      r
    })
    comp <- lit_seeded(seed, function() lit_classAgregTree(a, lit_lib_ops))
    expect_identical(lib$value, comp$value$args,
                     info = paste("seed", seed, "wide", wide, "differs in:",
                                  paste(lit_differing(lib$value, comp$value$args),
                                        collapse = " ")))
    expect_identical(lines, comp$value$output, info = paste("seed", seed))
    expect_identical(lib$seed, comp$seed, info = paste("seed", seed))
  }
})

test_that("classLearn equals the composition of the exported routines", {
  skip_if_not(all(vapply(c(composition_entries, "classLearn"), lit_has_entry,
                         logical(1))))
  for (seed in 301:340) {
    wide <- seed %% 5 == 0
    a <- lit_random_classLearn_case(seed, wide = wide)
    lib <- lit_seeded(seed, function() lit_lib_classLearn(a))
    comp <- lit_seeded(seed, function() lit_classLearn(a, lit_lib_ops))
    expect_identical(lib$value, comp$value,
                     info = paste("seed", seed, "wide", wide, "differs in:",
                                  paste(lit_differing(lib$value, comp$value), collapse = " ")))
    expect_identical(lib$seed, comp$seed, info = paste("seed", seed))
  }
})
