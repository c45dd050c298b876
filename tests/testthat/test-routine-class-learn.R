run_learn <- function(args, seed = 1L) run_seeded("classLearn", args, seed)

votes_matrix <- function(v, K) matrix(v, ncol = K, byrow = TRUE)

test_that("no tree: outputs zeroed, tree record untouched, random state fetched and stored", {
  d <- make_data(20, 3, seed = 1)
  a <- classLearn_args(d$x, d$label, testX = d$x[, 1:5], testLabel = d$label[1:5], treeCount = 0L)
  for (f in c("trainVotes", "testForestClass", "trainForestClass", "nodeState", "splitVar",
              "childNode", "terminalClass")) a[[f]][] <- SENT_INT
  for (f in c("testVotes", "splitValue")) a[[f]][] <- SENT_DBL
  out <- run_learn(a, 3L)
  expect_identical(out$trainVotes, integer(40))
  expect_identical(out$testVotes, double(10))
  expect_identical(out$testForestClass, integer(5))
  expect_identical(out$trainForestClass, integer(20))
  for (f in c("nodeState", "splitVar", "childNode", "terminalClass", "splitValue")) {
    expect_identical(out[[f]], a[[f]], info = f)
  }
  expect_identical(out$rngState, seed_after(3L, 0))

  saved <- get(".Random.seed", globalenv())
  on.exit(assign(".Random.seed", saved, globalenv()))
  rm(".Random.seed", envir = globalenv())
  call_routine("classLearn", a)
  expect_true(exists(".Random.seed", globalenv(), inherits = FALSE))
})

test_that("a separable variable: exact trees, votes, errors and draw counts", {
  # Per tree: 3 draws for the root's split (three improvements), 1 + 2 for the
  # terminal classes of (3, 0) and (0, 3), then per sample 1 draw when the
  # forest says class 1 and 2 when it says class 2.
  x1 <- matrix(c(1, 2, 3, 4, 5, 6), 1)
  y <- c(1L, 1L, 1L, 2L, 2L, 2L)
  tx1 <- matrix(c(0, 2.5, 3.7, 10), 1)
  ty <- c(1L, 2L, 2L, 1L)
  per_tree <- 3 + 3 + (1 + 1 + 2 + 2) + (3 + 6)
  cases <- list(
    list(name = "fixed list", x = x1, tx = tx1, vpt = 1L, top = 1L, list_draw = 0),
    list(name = "fixed list, two copies", x = rbind(x1, x1), tx = rbind(tx1, tx1), vpt = 1L,
         top = 1L, list_draw = 0),
    list(name = "drawn list", x = rbind(x1, x1), tx = rbind(tx1, tx1), vpt = 1L, top = 2L,
         list_draw = 1)
  )
  for (cs in cases) {
    V <- nrow(cs$x)
    a <- classLearn_args(cs$x, y, testX = cs$tx, testLabel = ty, treeCount = 3L,
                         varsPerTree = cs$vpt, topVarCount = cs$top, nodeCapacity = 7L,
                         varScore = seq_len(V) + 0)
    for (seed in 1:3) {
      out <- run_learn(a, seed)
      info <- paste(cs$name, "seed", seed)
      draws <- 3 * (per_tree + cs$list_draw)
      expect_identical(out$rngState, seed_after(seed, draws), info = info)
      expect_identical(out$treeNodeCount, c(3L, 3L, 3L), info = info)
      expect_identical(out$nodeState, c(1L, -1L, -1L, 0L, 0L, 0L, 0L), info = info)
      expect_identical(out$childNode[1:2], c(2L, 3L), info = info)
      expect_identical(out$terminalClass[1:3], c(0L, 1L, 2L), info = info)
      expect_identical(out$splitValue, c(3.5, double(6)), info = info)
      # The ranking puts the higher score first: variable V, then V - 1.
      want_var <- V
      if (cs$list_draw) {
        set.seed(seed)
        u <- runif(draws)[2 * (per_tree + 1) + 1]
        want_var <- c(V, V - 1L)[trunc(u * 2) + 1]
      }
      expect_identical(out$splitVar, c(want_var, integer(6)), info = info)
      expect_identical(votes_matrix(out$trainVotes, 2L), cbind(3L * (y == 1), 3L * (y == 2)),
                       info = info)
      expect_identical(votes_matrix(out$testVotes, 2L), cbind(c(3, 3, 0, 0), c(0, 0, 3, 3)),
                       info = info)
      expect_identical(out$testForestClass, c(1L, 1L, 2L, 2L), info = info)
      expect_identical(out$trainForestClass, y, info = info)
      expect_identical(out$testError, rep(0.5, 3), info = info)
      expect_identical(out$trainError, double(3), info = info)
    }
  }
})

test_that("classCount 1 is taken as two classes", {
  # One class: the root is pure, all five splits tie (five draws), its two
  # children take one draw each, every sample one vote draw.
  x <- matrix(c(1, 2, 3, 4, 5, 6), 1)
  a <- classLearn_args(x, rep(1L, 6), testX = x[, 1:4, drop = FALSE], testLabel = rep(1L, 4),
                       classCount = 1L, treeCount = 2L, varsPerTree = 1L, topVarCount = 1L,
                       nodeCapacity = 3L)
  out <- run_learn(a, 5L)
  expect_identical(out$classCount, 1L)
  expect_identical(out$rngState, seed_after(5L, 2 * (5 + 2 + 4 + 6)))
  expect_identical(out$trainVotes, rep(c(2L, 0L), 6))
  expect_identical(out$testVotes, rep(c(2, 0), 4))
  expect_identical(out$trainError, c(0, 0))
  expect_identical(out$testError, c(0, 0))
  expect_identical(out$treeNodeCount, c(3L, 3L))
})

test_that("with varsPerTree >= topVarCount every tree takes the head of the ranking, undrawn", {
  d <- make_data(40, 5, K = 2L, informative = 3L, seed = 12, digits = 1)
  score <- c(0.3, 0.9, 0.1, 0.5, 0.2)        # ranking 2, 4, 1, 5, 3
  tx <- make_data(15, 5, K = 2L, informative = 3L, seed = 13, digits = 1)
  res <- lapply(c(0L, 1L, 2L), function(top) {
    run_learn(classLearn_args(d$x, d$label, testX = tx$x, testLabel = tx$label, treeCount = 4L,
                              varsPerTree = 2L, topVarCount = top, varScore = score), 7L)
  })
  keys <- c("trainVotes", "testVotes", "testForestClass", "trainForestClass", "testError",
            "trainError", "treeNodeCount", "splitVar", "rngState")
  expect_identical(res[[2]][keys], res[[1]][keys])
  expect_identical(res[[3]][keys], res[[1]][keys])
  used <- res[[1]]$splitVar[res[[1]]$nodeState == 1L]
  expect_true(all(used %in% c(2L, 4L)))
  # Only the listed variables matter: the same run on just those two rows,
  # in ranking order, grows the same forest.
  sub <- run_learn(classLearn_args(d$x[c(2, 4), ], d$label, testX = tx$x[c(2, 4), ],
                                   testLabel = tx$label, treeCount = 4L, varsPerTree = 2L,
                                   topVarCount = 2L, varScore = score[c(2, 4)]), 7L)
  same <- setdiff(keys, "splitVar")
  expect_identical(sub[same], res[[3]][same])
  expect_identical(c(2L, 4L)[sub$splitVar[sub$nodeState == 1L]], used)
})

test_that("each tree is grown on all samples, weighted by their class prior", {
  # With a fixed list nothing is drawn before the first tree, so it is the
  # tree that the grower makes from the same seed, on the head of the ranking
  # in ranking order, with the prior weights and their smallest class total.
  d <- make_data(40, 4, K = 3L, informative = 2L, seed = 51, digits = 1)
  score <- c(0.2, 0.8, 0.5, 0.1)
  for (prior in list(c(1, 1, 1), c(0.5, 2, 1.25), c(3, 0.25, 1))) {
    a <- classLearn_args(d$x, d$label, testX = d$x[, 1:5], testLabel = d$label[1:5],
                         classCount = 3L, treeCount = 1L, varsPerTree = 3L, topVarCount = 3L,
                         classPrior = prior, varScore = score, nodeCapacity = 31L)
    out <- run_learn(a, 9L)
    w <- prior[d$label]
    tot <- vapply(1:3, function(k) Reduce(`+`, w[d$label == k], 0), 0)
    tr <- grow_tree(tree_args(d$x, d$label, classCount = 3L, omega = c(1L, 2L, 0L),
                              nodeCapacity = 31L, minNodeSize = as.integer(floor(min(tot))),
                              weight = w, classTotal = tot), 9L)
    info <- paste(prior, collapse = ",")
    expect_identical(out$treeNodeCount, tr$nodeCount, info = info)
    for (f in c("nodeState", "childNode", "splitVar", "terminalClass")) {
      expect_identical(out[[f]], tr[[f]], info = paste(info, f))
    }
  }
})

test_that("a drawn list that cannot split the root is drawn again and leaves no trace", {
  d <- make_data(30, 3, K = 2L, informative = 3L, seed = 61)
  d$x[2, ] <- 0.25                               # the best-ranked variable is constant
  a <- classLearn_args(d$x, d$label, testX = d$x[, 1:6], testLabel = d$label[1:6],
                       treeCount = 6L, varsPerTree = 1L, topVarCount = 2L,
                       varScore = c(0.5, 0.9, 0.1))
  out <- run_learn(a, 62L)
  expect_true(all(out$treeNodeCount >= 3L))
  expect_true(all(out$splitVar[out$nodeState == 1L] == 1L))
  expect_true(all(rowSums(votes_matrix(out$trainVotes, 2L)) == 6L))
  expect_true(all(rowSums(votes_matrix(out$testVotes, 2L)) == 6L))
})

test_that("forest outputs agree with their votes on random data", {
  set.seed(404)
  for (i in 1:12) {
    V <- sample(2:6, 1)
    K <- sample(2:3, 1)
    d <- make_data(sample(20:50, 1), V, K, informative = 2L, seed = 700 + i)
    tx <- make_data(sample(5:20, 1), V, K, informative = 2L, seed = 800 + i)
    tc <- sample(1:6, 1)
    vpt <- sample.int(V, 1)
    top <- sample(0:V, 1)
    ucw <- sample(0:2, 1) # 2 asks for the plain rate
    div <- sample(c(0.5, 1, 2), K, TRUE)
    cw <- sample(c(0.2, 1), K, TRUE)
    score <- rnorm(V)
    a <- classLearn_args(d$x, d$label, testX = tx$x, testLabel = tx$label, classCount = K,
                         treeCount = tc, varsPerTree = vpt, topVarCount = top, voteDivisor = div,
                         varScore = score, useClassWeight = ucw, classWeight = cw,
                         classPrior = sample(c(0.5, 1), K, TRUE), nodeCapacity = 31L)
    out <- run_learn(a, i)
    info <- paste("case", i)
    for (set in list(list(v = out$trainVotes, fc = out$trainForestClass, y = d$label,
                          err = out$trainError),
                     list(v = out$testVotes, fc = out$testForestClass, y = tx$label,
                          err = out$testError))) {
      vm <- votes_matrix(set$v, K)
      expect_true(all(rowSums(vm) == tc), info = info)
      score_m <- sweep(vm / tc, 2, div, "/")
      expect_true(all(score_m[cbind(seq_along(set$fc), set$fc)] == apply(score_m, 1, max)),
                  info = info)
      wrong <- set$fc != set$y
      want <- if (ucw == 1L) sum(cw[set$y[wrong]]) / sum(cw[set$y]) else mean(wrong)
      expect_equal(set$err[tc], want, tolerance = 1e-14, info = info)
      expect_true(all(set$err >= 0 & set$err <= 1), info = info)
    }
    expect_true(all(out$treeNodeCount[seq_len(tc)] %% 2L == 1L & out$treeNodeCount[seq_len(tc)] >= 3L),
                info = info)
    expect_identical(tree_problems(out$nodeState, out$childNode, out$treeNodeCount[tc], 31L),
                     character(0), info = info)
    allowed <- order(score, decreasing = TRUE)[seq_len(if (top > vpt) top else vpt)]
    expect_true(all(out$splitVar[out$nodeState == 1L] %in% allowed), info = info)
    expect_identical(run_learn(a, i), out, info = info)
  }
})

test_that("no test sample: every test error is NaN", {
  d <- make_data(30, 3, seed = 3)
  out <- run_learn(classLearn_args(d$x, d$label, testX = double(0), testLabel = integer(0),
                                        treeCount = 3L), 2L)
  expect_identical(out$testError, rep(NaN, 3))
  expect_true(all(out$trainError >= 0 & out$trainError <= 1))
})
