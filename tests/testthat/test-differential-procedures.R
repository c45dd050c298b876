# The three procedures against their literal references: every vector they
# write, the lines they print and .Random.seed.

expect_same_args <- function(lib, ref, what) {
  expect_identical(lib, ref, info = paste(what, "differs in:",
                                          paste(differing(lib, ref), collapse = " ")))
}

test_that("classForest equals one literal weighting iteration", {
  skip_if_not(has_entry("quill_test_classForest"))
  for (seed in 1:40) {
    a <- random_classForest_case(seed)
    lib <- seeded(seed, function() lib_classForest(a))
    ref <- seeded(seed, function() ref_classForest(a))
    expect_same_args(lib$value, ref$value, paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
  }
})

test_that("classAgregTree without checks equals the literal driver", {
  skip_if_not(has_entry("classAgregTree"))
  for (seed in 1:25) {
    a <- random_classAgregTree_case(seed)
    a$options[1] <- 0L
    lines <- NULL
    lib <- seeded(seed, function() {
      lines <<- capture.output(r <- lib_classAgregTree(a))
      r
    })
    ref <- seeded(seed, function() ref_classAgregTree(a))
    expect_same_args(lib$value, ref$value$args, paste("seed", seed))
    expect_identical(lines, character(0), info = paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
  }
})

test_that("classAgregTree with stability checks prints and stops as the literal driver", {
  skip_if_not(has_entry("classAgregTree"))
  stops <- 0L
  for (seed in 101:130) {
    a <- random_classAgregTree_case(seed)
    if (a$options[1] == 0L) a$options[1] <- 1L
    lines <- NULL
    lib <- seeded(seed, function() {
      lines <<- capture.output(r <- lib_classAgregTree(a))
      r
    })
    ref <- seeded(seed, function() ref_classAgregTree(a))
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
  skip_if_not(has_entry("classLearn"))
  drawn <- 0L
  for (seed in 1:50) {
    a <- random_classLearn_case(seed)
    lib <- seeded(seed, function() lib_classLearn(a))
    ref <- seeded(seed, function() ref_classLearn(a))
    expect_same_args(lib$value, ref$value, paste("seed", seed))
    expect_identical(lib$seed, ref$seed, info = paste("seed", seed))
    drawn <- drawn + (a$topVarCount > a$varsPerTree)
  }
  expect_gt(drawn, 5L)
  expect_lt(drawn, 45L)
})
