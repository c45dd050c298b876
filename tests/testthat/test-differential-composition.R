# The procedures' fast paths must equal the literal composition of the
# library's own exported pieces (presort, copy, compaction, variable draw,
# growth, thresholds, prediction, error routines), composed in R by the
# procedures' steps. R's runif draws and the pieces' bracketed draws share one
# stream, so .Random.seed is compared too.

lit_composition_entries <- c(
  "quill_test_makeA", "quill_test_matrixCopy", "quill_test_modA",
  "quill_draw_omega", "quill_test_buildtree", "quill_test_Xtranslate",
  "quill_test_predictClassTree", "quill_test_oobTree",
  "quill_test_oobTreeWeight", "quill_test_TestSetError",
  "quill_test_inbagError")

lit_skip_without <- function(entry) {
  skip_if_not(all(vapply(c(lit_composition_entries, entry), lit_has_entry,
                         logical(1))))
}

test_that("classForest equals the composition of the exported routines", {
  lit_skip_without("quill_test_classForest")
  for (seed in 1:80) {
    wide <- seed %% 5 == 0
    a <- lit_random_classForest_case(seed, wide = wide)
    lib <- lit_seeded(seed, function() lit_lib_classForest(a))
    comp <- lit_seeded(seed, function() lit_classForest(a, lit_lib_ops))
    lit_expect_same(lit_forest_result(lib), lit_forest_result(comp),
                    paste("seed", seed, "wide", wide))
  }
})

test_that("classAgregTree equals the composition of the exported routines", {
  lit_skip_without("classAgregTree")
  for (seed in 201:260) {
    wide <- seed %% 4 == 0
    a <- lit_random_classAgregTree_case(seed, wide = wide)
    lib <- lit_seeded(seed, function() {
      lines <- capture.output(r <- lit_lib_classAgregTree(a))
      list(args = r, output = lines)
    })
    comp <- lit_seeded(seed, function() lit_classAgregTree(a, lit_lib_ops))
    lit_expect_same(lib, comp, paste("seed", seed, "wide", wide))
  }
})

test_that("classLearn equals the composition of the exported routines", {
  lit_skip_without("classLearn")
  for (seed in 301:400) {
    wide <- seed %% 5 == 0
    a <- lit_random_classLearn_case(seed, wide = wide)
    lib <- lit_seeded(seed, function() lit_lib_classLearn(a))
    comp <- lit_seeded(seed, function() lit_classLearn(a, lit_lib_ops))
    lit_expect_same(lib, comp, paste("seed", seed, "wide", wide))
  }
})

test_that("the compositions hold on larger data", {
  lit_skip_without(c("quill_test_classForest", "classAgregTree", "classLearn"))
  for (seed in 601:612) {
    a <- lit_random_classForest_case(seed, large = TRUE)
    lit_expect_same(lit_forest_result(lit_seeded(seed, function() lit_lib_classForest(a))),
                    lit_forest_result(lit_seeded(seed, function() lit_classForest(a, lit_lib_ops))),
                    paste("classForest seed", seed))
    a <- lit_random_classAgregTree_case(seed, large = TRUE)
    lit_expect_same(lit_seeded(seed, function() {
                      lines <- capture.output(r <- lit_lib_classAgregTree(a))
                      list(args = r, output = lines)
                    }),
                    lit_seeded(seed, function() lit_classAgregTree(a, lit_lib_ops)),
                    paste("classAgregTree seed", seed))
    a <- lit_random_classLearn_case(seed, large = TRUE)
    lit_expect_same(lit_seeded(seed, function() lit_lib_classLearn(a)),
                    lit_seeded(seed, function() lit_classLearn(a, lit_lib_ops)),
                    paste("classLearn seed", seed))
  }
})
