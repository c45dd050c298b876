# The plain and the class-weighted rate differ only in the class weights.
oob_rate <- function(label, treeClass, inBag, slots = c(9, 0, 9), index = 1L,
                     classWeight = NULL) {
  args <- list(count = length(label), classLabel = label, treeClass = treeClass,
               inBag = inBag, errorRate = slots, treeIndex = index)
  if (is.null(classWeight)) {
    call_routine("quill_test_oobTree", args)$errorRate
  } else {
    call_routine("quill_test_oobTreeWeight", c(args, list(classWeight = classWeight)))$errorRate
  }
}

# One forest update through either routine. votes is count x classCount. The
# two routines take the same arguments in other orders, with the votes as
# doubles for the test set and as ints for the training set.
forest_update <- function(routine, votes, treeClass, label, treeNumber, divisor,
                          useClassWeight = 0L, classWeight = rep(1, ncol(votes)),
                          forestClass = rep(SENT_INT, nrow(votes)), errorRate = 0, seed = 1L) {
  n <- nrow(votes)
  K <- ncol(votes)
  set.seed(seed)
  out <- call_routine(paste0("quill_test_", routine), list(
    voteCounts = t(votes), treeClass = treeClass, classLabel = label, forestClass = forestClass,
    count = n, classCount = K, treeNumber = treeNumber, errorRate = errorRate,
    voteDivisor = divisor, useClassWeight = useClassWeight, classWeight = classWeight))
  list(votes = matrix(as.double(out$voteCounts), n, K, byrow = TRUE),
       forestClass = out$forestClass, errorRate = out$errorRate, rngState = .Random.seed)
}

# The vote, choice and error rule, drawing with runif(1).
fx_forest_rule <- function(votes, treeClass, label, treeNumber, divisor, useClassWeight = 0L,
                           classWeight = rep(1, ncol(votes)),
                           forestClass = rep(SENT_INT, nrow(votes)), errorRate = 0,
                           seed = 1L) {
  set.seed(seed)
  n <- nrow(votes)
  votes[cbind(seq_len(n), treeClass)] <- votes[cbind(seq_len(n), treeClass)] + 1
  for (i in seq_len(n)) {
    best <- 0
    for (j in seq_len(ncol(votes))) {
      s <- (votes[i, j] / treeNumber) / divisor[j]
      if (s > best) {
        forestClass[i] <- j
        best <- s
      }
      if (s == best && runif(1) > 0.5) forestClass[i] <- j
    }
  }
  wrong <- forestClass != label
  rate <- if (useClassWeight == 1L) {
    Reduce(`+`, classWeight[label[wrong]], errorRate) / Reduce(`+`, classWeight[label], 0)
  } else {
    (errorRate + sum(wrong)) / n
  }
  list(votes = votes, forestClass = as.integer(forestClass), errorRate = rate,
       rngState = .Random.seed)
}

test_that("out-of-bag error of one tree counts only out-of-bag samples, in its own slot", {
  label <- c(1, 2, 1, 2, 1)
  cases <- list(
    list(name = "plain", tc = c(1, 1, 2, 2, 2), bag = c(0, 0, 1, 1, 0), want = 2 / 3),
    list(name = "in-bag errors ignored", tc = c(1, 1, 1, 1, 2), bag = c(0, 0, 1, 1, 0),
         want = 2 / 3),
    list(name = "any nonzero flag is in bag", tc = c(1, 1, 2, 2, 2), bag = c(0, 0, 2, -1, 0),
         want = 2 / 3),
    list(name = "slot holds 0.5", tc = c(1, 1, 2, 2, 2), bag = c(0, 0, 1, 1, 0),
         slot = 0.5, want = 2.5 / 3),
    list(name = "all in bag", tc = c(2, 1, 2, 1, 2), bag = c(1, 1, 1, 1, 1), want = NaN),
    list(name = "weighted", tc = c(1, 1, 2, 2, 2), bag = c(0, 0, 1, 1, 0),
         cw = c(0.1, 0.3), want = 0.4 / 0.5),
    list(name = "weighted, in-bag errors ignored", tc = c(1, 1, 1, 1, 2),
         bag = c(0, 0, 1, 1, 0), cw = c(0.1, 0.3), want = 0.4 / 0.5),
    list(name = "weighted, all in bag", tc = c(2, 1, 2, 1, 2), bag = rep(1, 5),
         cw = c(0.1, 0.3), want = NaN),
    list(name = "weighted, equal weights", tc = c(1, 1, 2, 2, 2), bag = c(0, 0, 1, 1, 0),
         cw = c(0.25, 0.25), want = 2 / 3)
  )
  for (cs in cases) {
    slots <- c(9, if (is.null(cs$slot)) 0 else cs$slot, 9)
    got <- oob_rate(label, cs$tc, cs$bag, slots, 1L, cs$cw)
    expect_equal(got, c(9, cs$want, 9), tolerance = 1e-15, info = cs$name)
  }
  expect_identical(oob_rate(label, c(1, 1, 2, 2, 2), c(0, 0, 1, 1, 0), c(0, 7), 0L),
                   c(2 / 3, 7))
  # The weight is the true class's, not the predicted one's.
  expect_equal(oob_rate(c(1, 2, 2), c(2, 2, 2), c(0, 0, 0), 0, 0L, c(0.1, 0.3)), 0.1 / 0.7,
               tolerance = 1e-15)
})

test_that("forest votes: hand-computed cases, through both forest routines", {
  cases <- list(
    list(name = "two tied classes", votes = rbind(c(3, 2)), tc = 2L, label = 1L, tn = 6L,
         div = c(1, 1), draws = 2, want = function(u) if (u[2] > 0.5) 2L else 1L),
    list(name = "votes 0, 2, 1", votes = rbind(c(0, 1, 1)), tc = 2L, label = 3L, tn = 3L,
         div = c(1, 1, 1), draws = 2, want = function(u) 2L),
    list(name = "divisors 0.75 and 0.25", votes = rbind(c(3, 1)), tc = 2L, label = 1L,
         tn = 5L, div = c(0.75, 0.25), draws = 2, want = function(u) 2L),
    list(name = "one clear winner", votes = rbind(c(0, 4, 1)), tc = 2L, label = 2L,
         tn = 6L, div = c(1, 1, 1), draws = 2, want = function(u) 2L)
  )
  for (routine in c("TestSetError", "inbagError")) {
    for (cs in cases) {
      for (seed in 1:8) {
        got <- forest_update(routine, cs$votes, cs$tc, cs$label, cs$tn, cs$div, seed = seed)
        set.seed(seed)
        fc <- cs$want(runif(cs$draws))
        info <- paste(routine, cs$name, "seed", seed)
        expect_identical(got$forestClass, fc, info = info)
        expect_identical(got$rngState, seed_after(seed, cs$draws), info = info)
        expect_identical(got$errorRate, as.double(fc != cs$label), info = info)
        expect_identical(got$votes[1, cs$tc], cs$votes[1, cs$tc] + 1, info = info)
      }
    }
  }
})

test_that("forest error: class weights, a slot that is not zero, useClassWeight 2", {
  votes <- rbind(c(2, 0), c(0, 2), c(2, 0), c(1, 0))
  tc <- c(1L, 2L, 1L, 1L)
  label <- c(1L, 1L, 2L, 2L)          # chosen classes 1, 2, 1, 1: three wrong
  for (routine in c("TestSetError", "inbagError")) {
    rate <- function(...) forest_update(routine, votes, tc, label, 3L, c(1, 1), ...)$errorRate
    expect_identical(rate(), 3 / 4, info = routine)
    expect_identical(rate(useClassWeight = 1L, classWeight = c(0.5, 0.5)), 3 / 4, info = routine)
    expect_equal(rate(useClassWeight = 1L, classWeight = c(1, 3)), 7 / 8, tolerance = 1e-15,
                 info = routine)
    expect_identical(rate(useClassWeight = 2L, classWeight = c(1, 3)), 3 / 4, info = routine)
    expect_identical(rate(useClassWeight = -1L, classWeight = c(1, 3)), 3 / 4, info = routine)
    expect_identical(rate(errorRate = 1), 4 / 4, info = routine)
    expect_equal(rate(errorRate = 1, useClassWeight = 1L, classWeight = c(1, 3)), 8 / 8,
                 tolerance = 1e-15, info = routine)
  }
})

test_that("forest routines follow the vote rule on random forests, draw for draw", {
  set.seed(555)
  for (i in 1:60) {
    n <- sample(1:25, 1)
    K <- sample(2:4, 1)
    tn <- sample(1:6, 1)
    votes <- t(vapply(seq_len(n), function(s) tabulate(sample.int(K, tn - 1L, TRUE), K), double(K)))
    votes <- matrix(votes, n, K)
    tc <- sample.int(K, n, TRUE)
    label <- sample.int(K, n, TRUE)
    div <- if (i %% 2) rep(1, K) else sample(c(0.25, 0.5, 1), K, TRUE)
    ucw <- sample(c(0L, 1L, 2L), 1)
    cw <- sample(c(0.1, 0.5, 1), K, TRUE)
    fc <- sample.int(K, n, TRUE)
    e0 <- sample(c(0, 0, 0.5), 1)
    want <- fx_forest_rule(votes, tc, label, tn, div, ucw, cw, fc, e0, seed = i)
    for (routine in c("TestSetError", "inbagError")) {
      got <- forest_update(routine, votes, tc, label, tn, div, ucw, cw, fc, e0, seed = i)
      info <- paste(routine, "case", i)
      expect_identical(got[c("votes", "forestClass", "rngState")],
                       want[c("votes", "forestClass", "rngState")], info = info)
      expect_equal(got$errorRate, want$errorRate, tolerance = 1e-14, info = info)
    }
  }
})

test_that("no sample to count gives NaN", {
  for (routine in c("TestSetError", "inbagError")) {
    got <- forest_update(routine, matrix(0, 0, 2), integer(0), integer(0), 1L, c(1, 1))
    expect_identical(got$errorRate, NaN, info = routine)
  }
})
