# The error routines against their literal references: out-of-bag error of one
# tree, and the forest vote with its tie draws on the test and training sets.

test_that("oobTree and oobTreeWeight equal the literal rates", {
  skip_if_not(lit_has_entry("quill_test_oobTree") && lit_has_entry("quill_test_oobTreeWeight"))
  for (seed in 1:300) {
    set.seed(seed)
    n <- sample(0:30, 1)
    K <- sample(2:4, 1)
    y <- sample(K, n, TRUE)
    tc <- ifelse(runif(n) < 0.7, y, sample(K, n, TRUE))
    inBag <- sample(c(0L, 0L, 1L, 3L), n, TRUE)
    slots <- sample(1:4, 1)
    errorRate <- sample(c(0, 0, 0.5, 2), slots, TRUE)
    treeIndex <- sample(slots, 1) - 1L
    cw <- switch(sample(3, 1), rep(0.25, K), runif(K), 1 / (K * sample(1:9, K)))
    info <- paste("seed", seed)
    lit_expect_same(
      list(plain = lit_lib_ops$oobTree(n, y, tc, inBag, errorRate, treeIndex),
           weighted = lit_lib_ops$oobTreeWeight(n, y, tc, inBag, errorRate, treeIndex, cw)),
      list(plain = lit_oobTree(n, y, tc, inBag, errorRate, treeIndex),
           weighted = lit_oobTreeWeight(n, y, tc, inBag, errorRate, treeIndex, cw)),
      info)
  }
})

forest_error_case <- function(seed) {
  set.seed(seed)
  count <- sample(c(0:12, 40), 1)
  K <- sample(2:4, 1)
  treeNumber <- sample(1:6, 1)
  # votes of the earlier trees, so that ties of every kind occur
  votes <- matrix(0L, K, count)
  for (i in seq_len(count)) {
    earlier <- sample(K, treeNumber - 1L, TRUE)
    votes[, i] <- tabulate(earlier, K)
  }
  list(count = count, K = K, treeNumber = treeNumber,
       votes = as.integer(votes),
       treeClass = sample(K, count, TRUE), classLabel = sample(K, count, TRUE),
       forestClass = sample(K, count, TRUE),
       # dyadic values keep the numerator exact in any summation order
       errorRate = sample(c(0, 0, 0, 0.5), 1),
       voteDivisor = switch(sample(3, 1), rep(1, K), sample(c(0.25, 0.75, 1), K, TRUE),
                            runif(K, 0.2, 1)),
       useClassWeight = sample(c(0L, 1L, 1L, 2L), 1),
       classWeight = switch(sample(2, 1), sample(c(0.25, 0.5, 1), K, TRUE), runif(K)))
}

test_that("TestSetError and inbagError equal the literal vote and rate", {
  skip_if_not(lit_has_entry("quill_test_TestSetError") && lit_has_entry("quill_test_inbagError"))
  for (seed in 1:400) {
    e <- forest_error_case(seed)
    if (e$errorRate != 0 && e$useClassWeight == 1L)
      e$classWeight <- sample(c(0.25, 0.5, 1), e$K, TRUE)
    info <- paste("seed", seed)
    refTest <- lit_seeded(seed, function()
      lit_forestError(as.double(e$votes), e$treeClass, e$classLabel,
                      e$forestClass, e$count, e$K, e$treeNumber, e$errorRate,
                      e$voteDivisor, e$useClassWeight, e$classWeight))
    libTest <- lit_seeded(seed, function()
      lit_lib_ops$TestSetError(as.double(e$votes), e$treeClass, e$classLabel,
                           e$forestClass, e$count, e$K, e$treeNumber,
                           e$errorRate, e$voteDivisor, e$useClassWeight,
                           e$classWeight))
    lit_expect_same(libTest, refTest, paste(info, "TestSetError"))
    refTrain <- lit_seeded(seed, function()
      lit_forestError(e$votes, e$treeClass, e$classLabel, e$forestClass,
                      e$count, e$K, e$treeNumber, e$errorRate, e$voteDivisor,
                      e$useClassWeight, e$classWeight))
    libTrain <- lit_seeded(seed, function()
      lit_lib_ops$inbagError(e$count, e$K, e$classLabel, e$votes, e$errorRate,
                         e$forestClass, e$voteDivisor, e$treeClass,
                         e$treeNumber, e$useClassWeight, e$classWeight))
    lit_expect_same(libTrain, refTrain, paste(info, "inbagError"))
  }
})
