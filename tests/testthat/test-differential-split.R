# findbestsplit against its literal reference: the same split, the same sums
# and the same tie-break draws.

findbestsplit_case <- function(seed) {
  ti <- lit_random_tree_input(seed)
  set.seed(seed + 50000)
  m <- ti$restricted$inBagCount
  # the root most of the time, otherwise any range of positions in use
  if (m >= 1L && runif(1) < 0.4) {
    firstPos <- sample(m, 1)
    lastPos <- firstPos + sample(0:(m - firstPos), 1)
  } else {
    firstPos <- 1L
    lastPos <- m
  }
  findbestsplit_args(ti$restricted$sortOrder, ti$presorted$valueRank, ti$labels,
                     varCount = ti$V, classCount = ti$K, firstPos = firstPos,
                     lastPos = lastPos, classTotal = ti$classTotal, bestVar = -4L,
                     splitDecrease = -4, bestSplit = -4L, noSplit = -4L,
                     sampleWeight = ti$weights, classTotalRight = runif(ti$K),
                     classTotalLeft = runif(ti$K), omega = ti$omega)
}

test_that("findbestsplit equals the literal search", {
  skip_if_not(lit_has_entry("quill_test_findbestsplit"))
  splits <- 0
  for (seed in 1:400) {
    a <- findbestsplit_case(seed)
    lib <- lit_seeded(seed, function() lit_lib_findbestsplit(a))
    ref <- lit_seeded(seed, function()
      lit_findbestsplit(a$sortOrder, a$valueRank, a$classLabel, a$varCount,
                        a$classCount, a$firstPos, a$lastPos, a$classTotal,
                        a$bestVar, a$bestSplit, a$varsPerTree, a$sampleWeight,
                        a$classTotalRight, a$classTotalLeft, a$omega))
    expected <- a
    expected[names(ref$value)] <- ref$value
    lit_expect_same(lib, list(value = expected, seed = ref$seed), paste("seed", seed))
    splits <- splits + (ref$value$noSplit == 0L)
  }
  # the cases must exercise both outcomes
  expect_gt(splits, 100)
  expect_lt(splits, 390)
})

test_that("the public findbestsplit and buildtree draw inside the caller's bracket", {
  skip_if_not(lit_has_entry("findbestsplit") && lit_has_entry("buildtree"))
  # Right after set.seed() R's generator holds the state that .Random.seed
  # shows; a routine that draws without fetching or storing the state takes
  # the same numbers as runif() would and leaves .Random.seed as it was.
  for (seed in 1:60) {
    a <- findbestsplit_case(seed)
    set.seed(seed)
    before <- .Random.seed
    lib <- call_routine("findbestsplit", a)
    after <- .Random.seed
    set.seed(seed)
    ref <- lit_findbestsplit(a$sortOrder, a$valueRank, a$classLabel, a$varCount,
                             a$classCount, a$firstPos, a$lastPos, a$classTotal,
                             a$bestVar, a$bestSplit, a$varsPerTree, a$sampleWeight,
                             a$classTotalRight, a$classTotalLeft, a$omega)
    expected <- a
    expected[names(ref)] <- ref
    lit_expect_same(list(lib, after), list(expected, before), paste("findbestsplit seed", seed))

    b <- lit_buildtree_args(lit_random_tree_input(seed))
    set.seed(seed)
    before <- .Random.seed
    lib <- call_routine("buildtree", b)
    after <- .Random.seed
    set.seed(seed)
    ref <- do.call(lit_buildtree, b)
    lit_expect_same(list(lib, after), list(ref, before), paste("buildtree seed", seed))
  }
})
