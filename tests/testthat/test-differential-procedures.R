# The three procedures against their literal references: every vector they
# write, the lines they print and .Random.seed.

# Runs classAgregTree with its printed lines captured.
lit_run_agreg <- function(seed, a, run) {
  lit_seeded(seed, function() {
    lines <- capture.output(r <- run(a))
    list(args = r, output = lines)
  })
}

# Work vectors with junk in them: classForest must zero what it relies on,
# and whatever it leaves alone must come back as it was.
lit_with_junk <- function(a) {
  work <- c("classFrequency", "classTotalLeft", "classTotalRight",
            "nodeClassTotal", "classTotal", "sampleWeight", "splitHigh",
            "splitLow", "nodeSpan", "nodeFirstPos", "inBag", "terminalNode",
            "moveScratch", "nodeSamples", "splitVarFlag", "treeClass",
            "classSize", "goesLeft", "sortOrder", "bagSortOrder", "valueRank",
            "omega", "cumProba", "varOrder", "bagCount", "classWeight",
            "treeError", "giniDecrease", "treeNodeCount", "nodeState",
            "splitVar", "childNode", "terminalClass", "splitValue")
  for (nm in work) {
    k <- length(a[[nm]])
    a[[nm]] <- if (is.integer(a[[nm]])) sample(-9:-1, k, TRUE) else runif(k, -9, -1)
  }
  # only the iteration's own slot (which the driver hands in at 0) is touched
  slot <- a$iteration + 1L
  a$meanOobError[-slot] <- runif(length(a$meanOobError) - 1L)
  a
}

test_that("classForest equals one literal weighting iteration", {
  skip_if_not(lit_has_entry("quill_test_classForest"))
  for (seed in 1:100) {
    a <- lit_random_classForest_case(seed)
    if (seed %% 2 == 0) a <- lit_with_junk(a)
    lib <- lit_seeded(seed, function() lit_lib_classForest(a))
    ref <- lit_seeded(seed, function() lit_classForest(a))
    lit_expect_same(lit_forest_result(lib), lit_forest_result(ref), paste("seed", seed))
  }
})

test_that("classAgregTree without checks equals the literal driver", {
  skip_if_not(lit_has_entry("classAgregTree"))
  for (seed in 1:60) {
    a <- lit_random_classAgregTree_case(seed)
    a$options[1] <- 0L
    lib <- lit_run_agreg(seed, a, lit_lib_classAgregTree)
    ref <- lit_seeded(seed, function() lit_classAgregTree(a))
    lit_expect_same(lib, ref, paste("seed", seed))
    expect_identical(lib$value$output, character(0))
  }
})

test_that("classAgregTree with stability checks prints and stops as the literal driver", {
  skip_if_not(lit_has_entry("classAgregTree"))
  stops <- 0L
  for (seed in 101:180) {
    a <- lit_random_classAgregTree_case(seed)
    if (a$options[1] == 0L) a$options[1] <- 1L
    lib <- lit_run_agreg(seed, a, lit_lib_classAgregTree)
    ref <- lit_seeded(seed, function() lit_classAgregTree(a))
    lit_expect_same(lib, ref, paste("seed", seed))
    stops <- stops + (ref$value$args$stableIteration != a$stableIteration)
  }
  # early stops and full runs both occur
  expect_gt(stops, 10L)
  expect_lt(stops, 70L)
})

test_that("classLearn equals the literal fixed-ranking procedure", {
  skip_if_not(lit_has_entry("classLearn"))
  kinds <- NULL
  for (seed in 1:120) {
    a <- lit_random_classLearn_case(seed)
    lib <- lit_seeded(seed, function() lit_lib_classLearn(a))
    ref <- lit_seeded(seed, function() lit_classLearn(a))
    lit_expect_same(lib, ref, paste("seed", seed))
    kinds <- rbind(kinds, c(drawn = a$topVarCount > a$varsPerTree,
                            oneClass = a$classCount == 1L,
                            noTest = a$testCount == 0L,
                            weighted = a$useClassWeight == 1L))
  }
  # drawn and fixed lists, one class, no test set, both error rules
  expect_true(all(colSums(kinds) > 5) && all(colSums(!kinds) > 5))
})

test_that("the procedures equal their literal references on larger data", {
  skip_if_not(lit_has_entry("quill_test_classForest") &&
                lit_has_entry("classAgregTree") && lit_has_entry("classLearn"))
  for (seed in 501:515) {
    a <- lit_random_classForest_case(seed, large = TRUE)
    lit_expect_same(lit_forest_result(lit_seeded(seed, function() lit_lib_classForest(a))),
                    lit_forest_result(lit_seeded(seed, function() lit_classForest(a))),
                    paste("classForest seed", seed))
    a <- lit_random_classAgregTree_case(seed, large = TRUE)
    lit_expect_same(lit_run_agreg(seed, a, lit_lib_classAgregTree),
                    lit_seeded(seed, function() lit_classAgregTree(a)),
                    paste("classAgregTree seed", seed))
    a <- lit_random_classLearn_case(seed, large = TRUE)
    lit_expect_same(lit_seeded(seed, function() lit_lib_classLearn(a)),
                    lit_seeded(seed, function() lit_classLearn(a)),
                    paste("classLearn seed", seed))
  }
})

test_that("the procedures follow whichever generator R is set to", {
  skip_if_not(lit_has_entry("quill_test_classForest") &&
                lit_has_entry("classAgregTree") && lit_has_entry("classLearn"))
  old <- RNGkind()
  on.exit(RNGkind(old[1], old[2], old[3]), add = TRUE)
  for (kind in c("Wichmann-Hill", "Knuth-TAOCP-2002", "L'Ecuyer-CMRG")) {
    for (seed in 701:704) {
      # the cases are drawn under the default generator, the runs under kind
      RNGkind(old[1], old[2], old[3])
      f <- lit_random_classForest_case(seed)
      g <- lit_random_classAgregTree_case(seed)
      h <- lit_random_classLearn_case(seed)
      RNGkind(kind)
      info <- paste(kind, "seed", seed)
      lit_expect_same(lit_forest_result(lit_seeded(seed, function() lit_lib_classForest(f))),
                      lit_forest_result(lit_seeded(seed, function() lit_classForest(f))),
                      paste("classForest", info))
      lit_expect_same(lit_run_agreg(seed, g, lit_lib_classAgregTree),
                      lit_seeded(seed, function() lit_classAgregTree(g)),
                      paste("classAgregTree", info))
      lit_expect_same(lit_seeded(seed, function() lit_lib_classLearn(h)),
                      lit_seeded(seed, function() lit_classLearn(h)),
                      paste("classLearn", info))
    }
  }
})
