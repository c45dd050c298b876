# The three procedures against their literal references: every vector they
# write, the lines they print and .Random.seed.

expect_same_args <- function(lib, ref, what) {
  expect_identical(lib, ref, info = paste(what, "differs in:",
                                          paste(lit_differing(lib, ref), collapse = " ")))
}

test_that("classForest equals one literal weighting iteration", {
  skip_if_not(lit_has_entry("quill_test_classForest"))
  for (seed in 1:40) {
    a <- lit_random_classForest_case(seed)
    lib <- lit_seeded(seed, function() lit_lib_classForest(a))
    ref <- lit_seeded(seed, function() lit_classForest(a))
    expect_same_args(lib$value, ref$value, paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
  }
})

test_that("classAgregTree without checks equals the literal driver", {
  skip_if_not(lit_has_entry("classAgregTree"))
  for (seed in 1:25) {
    a <- lit_random_classAgregTree_case(seed)
    a$options[1] <- 0L
    lines <- NULL
    lib <- lit_seeded(seed, function() {
      lines <<- capture.output(r <- lit_lib_classAgregTree(a))
      r
    })
    ref <- lit_seeded(seed, function() lit_classAgregTree(a))
    expect_same_args(lib$value, ref$value$args, paste("seed", seed))
    expect_identical(lines, character(0), info = paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
  }
})

test_that("classAgregTree with stability checks prints and stops as the literal driver", {
  skip_if_not(lit_has_entry("classAgregTree"))
  stops <- 0L
  for (seed in 101:130) {
    a <- lit_random_classAgregTree_case(seed)
    if (a$options[1] == 0L) a$options[1] <- 1L
    lines <- NULL
    lib <- lit_seeded(seed, function() {
      lines <<- capture.output(r <- lit_lib_classAgregTree(a))
      r
    })
    ref <- lit_seeded(seed, function() lit_classAgregTree(a))
    expect_same_args(lib$value, ref$value$args, paste("seed", seed))
    expect_identical(lines, ref$value$output, info = paste("seed", seed))
    expect_identical(lib$value$stableIteration, ref$value$args$stableIteration,
                     info = paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
    stops <- stops + (ref$value$args$stableIteration != a$stableIteration)
  }
  expect_gt(stops, 0L)
})

test_that("classLearn equals the literal fixed-ranking procedure", {
  skip_if_not(lit_has_entry("classLearn"))
  drawn <- 0L
  for (seed in 1:50) {
    a <- lit_random_classLearn_case(seed)
    lib <- lit_seeded(seed, function() lit_lib_classLearn(a))
    ref <- lit_seeded(seed, function() lit_classLearn(a))
    expect_same_args(lib$value, ref$value, paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
    drawn <- drawn + (a$topVarCount > a$varsPerTree)
  }
  expect_gt(drawn, 5L)
  expect_lt(drawn, 45L)
})
