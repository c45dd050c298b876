run_forest <- function(args, seed = 1L) run_seeded("quill_test_classForest", args, seed)

run_agreg <- function(args, seed = 1L) {
  out <- NULL
  text <- console_text(out <- run_seeded("classAgregTree", args, seed))
  out$text <- text
  out
}

# Out-of-bag error of stored tree t, recomputed from its bag counts.
stored_tree_error <- function(out, x, label, t, useClassWeight = 0L) {
  n <- ncol(x)
  M <- out$nodeCapacity
  bag <- out$treeBagCount[(t - 1L) * n + seq_len(n)]
  pred <- vapply(seq_len(n), function(s) {
    node <- descend(x[, s], out$childNode, out$nodeState, out$splitVar, out$splitValue,
                    base = (t - 1L) * M)
    out$terminalClass[(t - 1L) * M + node]
  }, 0L)
  oob <- bag == 0L
  if (useClassWeight == 1L) {
    w <- out$classWeight[label]
    sum(w[oob & pred != label]) / sum(w[oob])
  } else {
    sum(oob & pred != label) / sum(oob)
  }
}

test_that("class frequencies and class weights", {
  cases <- list(
    list(sizes = c(50, 50), ucw = 0L, freq = c(0.5, 0.5), weight = c(0, 0)),
    list(sizes = c(50, 50), ucw = 1L, freq = c(0.5, 0.5), weight = c(0.01, 0.01)),
    list(sizes = c(20, 30, 50), ucw = 1L, freq = c(0.2, 0.3, 0.5),
         weight = c(1 / 60, 1 / 90, 1 / 150)),
    list(sizes = c(20, 30, 50), ucw = 2L, freq = c(0.2, 0.3, 0.5), weight = c(0, 0, 0))
  )
  for (cs in cases) {
    K <- length(cs$sizes)
    label <- rep(seq_len(K), cs$sizes)
    set.seed(3)
    x <- rbind(label + rnorm(length(label)), rnorm(length(label)))
    a <- classForest_args(x, label, options = c(0L, 0L, 0L, cs$ucw), treeCount = 1L)
    a$classWeight[] <- SENT_DBL
    out <- run_forest(a)
    info <- paste(cs$sizes, collapse = "/")
    expect_equal(out$classFrequency, cs$freq, tolerance = 1e-15, info = info)
    expect_identical(out$classFrequency, cs$sizes / length(label), info = info)
    expect_identical(out$classWeight, cs$weight, info = info)
    expect_identical(out$classSize, as.integer(cs$sizes), info = info)
    # The last tree's bootstrap weights: each draw adds its class's frequency.
    drawn <- vapply(seq_len(K), function(k) sum(out$bagCount[label == k]), 0)
    expect_equal(out$nodeClassTotal[seq_len(K)], drawn * cs$freq, tolerance = 1e-12,
                 info = info) # the root's populations
    expect_equal(out$sampleWeight, out$bagCount * cs$freq[label], tolerance = 1e-12, info = info)
    expect_identical(sum(out$bagCount), length(label))
  }
})

test_that("each tree's error is its out-of-bag error and the iteration's slot their mean", {
  d <- make_data(60, 4, K = 3L, informative = 1L, seed = 8)
  d$label[d$label == 3L][1:10] <- 1L # classes of 30, 20 and 10: unequal class weights
  for (ucw in c(0L, 1L)) {
    a <- classForest_args(d$x, d$label, options = c(0L, 1L, 1L, ucw), treeCount = 6L,
                          varsPerTree = 2L, iteration = 2L, meanOobError = c(9, 9, 0, 9))
    out <- run_forest(a, 12L)
    errs <- vapply(1:6, function(t) stored_tree_error(out, d$x, d$label, t, ucw), 0)
    expect_equal(out$treeError, errs, tolerance = 1e-14)
    expect_true(any(errs > 0))
    expect_equal(out$meanOobError, c(9, 9, sum(out$treeError) / 6, 9), tolerance = 1e-15)
    for (t in 1:6) {
      expect_identical(tree_problems(out$nodeState, out$childNode, out$treeNodeCount[t], 15L,
                                     base = (t - 1L) * 15L), character(0))
      expect_identical(sum(out$treeBagCount[(t - 1L) * 60L + 1:60]), 60L)
    }
    expect_true(all(out$treeNodeCount >= 3L))
    expect_identical(out$bagCount, out$treeBagCount[5L * 60L + 1:60])
    expect_identical(out$inBag, as.integer(out$bagCount > 0L))
    ps <- fx_presort(d$x)
    expect_identical(out$valueRank, rowmajor(ps$valueRank))
    expect_identical(out$sortOrder, rowmajor(ps$sortOrder))
    used <- unique(unlist(lapply(1:6, function(t) {
      idx <- (t - 1L) * 15L + seq_len(15L)
      out$splitVar[idx][out$nodeState[idx] == 1L]
    })))
    expect_true(all(which(out$giniDecrease > 0) %in% used))
    expect_true(all(out$giniDecrease >= 0))
  }
  # A slot that holds a value on entry adds it to the sum.
  a <- classForest_args(d$x, d$label, treeCount = 4L, iteration = 1L, meanOobError = c(9, 0.5))
  out <- run_forest(a, 3L)
  expect_equal(out$meanOobError, c(9, (0.5 + sum(out$treeError)) / 4), tolerance = 1e-15)
})

test_that("the presorted order handed back keeps R's order of equal values", {
  d <- make_data(50, 3, K = 2L, seed = 24, digits = 0)
  out <- run_forest(classForest_args(d$x, d$label, treeCount = 1L), 2L)
  ps <- fx_presort(d$x)
  expect_identical(out$sortOrder, rowmajor(ps$sortOrder))
  expect_identical(out$valueRank, rowmajor(ps$valueRank))
})

test_that("the gradient gains treeError / (10000 proba (iteration + 1)) per omega entry", {
  d <- make_data(50, 4, K = 2L, informative = 1L, seed = 21)
  proba <- c(0.1, 0.2, 0.3, 0.4)
  g0 <- c(0.01, -0.02, 0.03, 0)
  checked <- 0
  for (seed in 1:12) {
    a <- classForest_args(d$x, d$label, treeCount = 1L, varsPerTree = 4L, iteration = 3L,
                          proba = proba, gradient = g0, meanOobError = double(4))
    out <- run_forest(a, seed)
    want <- g0
    for (v in out$omega + 1L) {
      want[v] <- want[v] + out$treeError / (10000 * proba[v] * (3 + 1))
    }
    expect_equal(out$gradient, want, tolerance = 1e-15, info = paste("seed", seed))
    expect_identical(out$proba, proba)
    checked <- checked + (out$treeError > 0 && length(unique(out$omega)) < 4)
  }
  expect_gt(checked, 0)

  # One variable: every tree adds its error once, all trees of the call.
  a <- classForest_args(d$x[1, , drop = FALSE], d$label, treeCount = 5L, varsPerTree = 1L,
                        iteration = 1L, proba = 1)
  out <- run_forest(a, 2L)
  expect_equal(out$gradient, Reduce(`+`, out$treeError / (10000 * 1 * 2), 0), tolerance = 1e-15)

  # A variable of weight 0 is never drawn and gains nothing.
  a <- classForest_args(d$x[1:3, ], d$label, treeCount = 5L, varsPerTree = 3L,
                        proba = c(0.5, 0.5, 0), gradient = c(0, 0, 0.25))
  out <- run_forest(a, 4L)
  expect_identical(out$gradient[3], 0.25)
  expect_false(2L %in% out$omega)
})

test_that("keepAllTrees 0 keeps the last tree of the same forest; keepBagCounts 0 keeps no counts", {
  d <- make_data(40, 3, K = 2L, informative = 1L, seed = 4)
  M <- 15L
  all <- run_forest(classForest_args(d$x, d$label, options = c(0L, 1L, 1L, 0L), treeCount = 3L), 9L)
  # bag counts sized for every tree, so that a count written anywhere shows
  a <- classForest_args(d$x, d$label, options = c(0L, 0L, 0L, 0L), treeCount = 3L,
                        treeBagCount = rep(SENT_INT, 40L * 3L))
  for (f in c("nodeState", "splitVar", "terminalClass")) a[[f]] <- c(a[[f]], rep(SENT_INT, 4))
  a$childNode <- c(a$childNode, rep(SENT_INT, 4))
  a$splitValue <- c(a$splitValue, rep(SENT_DBL, 4))
  last <- run_forest(a, 9L)
  expect_identical(last$treeNodeCount, all$treeNodeCount)
  expect_identical(last$treeError, all$treeError)
  expect_identical(last$gradient, all$gradient)
  expect_identical(last$rngState, all$rngState)
  slice <- 2L * M + seq_len(M)
  for (f in c("nodeState", "splitVar", "terminalClass", "splitValue")) {
    expect_identical(last[[f]], c(all[[f]][slice], a[[f]][M + 1:4]), info = f)
  }
  expect_identical(last$childNode, c(all$childNode[2L * 2L * M + seq_len(2L * M)], rep(SENT_INT, 4)))
  expect_identical(last$treeBagCount, a$treeBagCount)
})

test_that("every accepted bootstrap sample holds every class and leaves a sample out", {
  # One sample of class 3 among 20: about a third of all draws miss it.
  label <- c(rep(1L, 10), rep(2L, 9), 3L)
  set.seed(14)
  x <- rbind(label + rnorm(20), rnorm(20))
  a <- classForest_args(x, label, options = c(0L, 1L, 1L, 0L), treeCount = 12L, varsPerTree = 2L)
  out <- run_forest(a, 15L)
  bags <- matrix(out$treeBagCount, 20)
  expect_true(all(bags[20, ] > 0))
  expect_true(all(colSums(bags == 0L) > 0))
  expect_true(all(colSums(bags) == 20L))
  expect_identical(out$classFrequency, c(0.5, 0.45, 0.05))
})

test_that("bootstrap trees stop splitting at the smallest class total", {
  # One variable, so every node's list is known; nodes are followed through
  # the stored trees by dropping the in-bag samples down them.
  d <- make_data(60, 1, K = 2L, informative = 1L, seed = 31, digits = 1)
  M <- 127L
  a <- classForest_args(d$x, d$label, options = c(0L, 1L, 1L, 0L), treeCount = 6L,
                        varsPerTree = 1L, nodeCapacity = M, proba = 1)
  out <- run_forest(a, 32L)
  for (t in 1:6) {
    bag <- out$treeBagCount[(t - 1L) * 60L + 1:60]
    w <- bag * 0.5
    minNode <- floor(min(tapply(w, d$label, sum)))
    base <- (t - 1L) * M
    st <- out$nodeState[base + seq_len(M)]
    span <- integer(M)
    pops <- matrix(0, M, 2)
    vals <- vector("list", M)
    for (s in which(bag > 0L)) {
      node <- 1L
      repeat {
        span[node] <- span[node] + 1L
        pops[node, d$label[s]] <- pops[node, d$label[s]] + w[s]
        vals[[node]] <- c(vals[[node]], d$x[1, s])
        if (st[node] == -1L) break
        node <- if (d$x[1, s] <= out$splitValue[base + node]) {
          out$childNode[2L * (base + node) - 1L]
        } else {
          out$childNode[2L * (base + node)]
        }
      }
    }
    info <- paste("tree", t, "minNodeSize", minNode)
    kids <- seq_len(out$treeNodeCount[t])[-1]
    small_or_pure <- span[kids] <= minNode | pops[kids, 1] == 0 | pops[kids, 2] == 0
    expect_true(all(st[kids][small_or_pure] == -1L), info = info)
    open <- kids[!small_or_pure & st[kids] == -1L]
    expect_true(all(vapply(vals[open], function(v) length(unique(v)) == 1L, TRUE)), info = info)
    expect_true(any(!small_or_pure & st[kids] == 1L) || out$treeNodeCount[t] == 3L, info = info)
  }
})

test_that("each driver iteration is one forest, a step of 1 / (i + 1) and the projection", {
  d <- make_data(40, 5, K = 2L, informative = 2L, seed = 23)
  V <- 5L
  set.seed(60)
  p <- rep(1 / V, V)
  g <- double(V)
  meanErr <- double(4)
  for (i in 1:3) {
    a <- classForest_args(d$x, d$label, options = c(0L, 0L, 0L, 0L), treeCount = 4L,
                          varsPerTree = 3L, iteration = i, proba = p, gradient = g,
                          meanOobError = meanErr)
    it <- call_routine("quill_test_classForest", a) # continues the random stream
    g <- it$gradient
    meanErr <- it$meanOobError
    p <- call_routine("simplexe", simplexe_args(p - g / (i + 1)))$proba
  }
  state <- .Random.seed
  agg <- run_agreg(classAgregTree_args(d$x, d$label, options = c(0L, 0L, 0L, 0L), treeCount = 4L,
                                       iterationCount = 3L, varsPerTree = 3L, topCount = 2L), 60L)
  expect_identical(agg$proba, p)
  expect_identical(agg$meanOobError, meanErr)
  expect_identical(agg$rngState, state)
  for (f in c("treeNodeCount", "nodeState", "splitVar", "childNode", "terminalClass",
              "splitValue")) {
    expect_identical(agg[[f]], it[[f]], info = f)
  }
})

test_that("a tree that cannot split its root is drawn again and leaves no trace", {
  # Variable 1 is constant: every attempt that draws only it ends as a single
  # node and is discarded, bootstrap sample and list together.
  d <- make_data(40, 2, K = 2L, informative = 2L, seed = 27)
  d$x[1, ] <- 1.5
  a <- classForest_args(d$x, d$label, options = c(0L, 1L, 1L, 0L), treeCount = 8L, varsPerTree = 1L)
  out <- run_forest(a, 28L)
  expect_true(all(out$treeNodeCount >= 3L))
  for (t in 1:8) {
    idx <- (t - 1L) * 15L + seq_len(15L)
    expect_true(all(out$splitVar[idx][out$nodeState[idx] == 1L] == 2L))
    expect_equal(out$treeError[t], stored_tree_error(out, d$x, d$label, t), tolerance = 1e-14)
  }
  expect_identical(out$gradient[1], 0)
  expect_identical(out$giniDecrease[1], 0)
  expect_equal(out$gradient[2], Reduce(`+`, out$treeError / (10000 * 0.5 * 2), 0),
               tolerance = 1e-15)
  # Drawing variable 1 about half the time, eight trees took more attempts.
  expect_gt(draws_between(28L, out$rngState), 8 * (40 + 1))
})

test_that("a forest is reproducible from the seed and changes with it", {
  d <- make_data(40, 3, K = 2L, seed = 6)
  a <- classForest_args(d$x, d$label, options = c(0L, 1L, 1L, 0L), treeCount = 4L, varsPerTree = 2L)
  one <- run_forest(a, 10L)
  expect_identical(run_forest(a, 10L), one)
  other <- run_forest(a, 11L)
  expect_false(identical(other$treeBagCount, one$treeBagCount))
  expect_false(identical(other$rngState, one$rngState))
})

test_that("no tree: the slot becomes NaN and the gradient stays", {
  d <- make_data(20, 2, seed = 2)
  a <- classForest_args(d$x, d$label, treeCount = 0L, gradient = c(0.5, 0.25),
                        meanOobError = c(9, 0))
  out <- run_forest(a)
  expect_identical(out$meanOobError, c(9, NaN))
  expect_identical(out$gradient, c(0.5, 0.25))
})

# ---- the driver ---------------------------------------------------------------

progress_text <- function(checks) {
  paste0(vapply(seq_len(nrow(checks)), function(i) {
    sprintf("iteration %5d \n  stable variables:  %5d \n", checks$iteration[i], checks$stable[i])
  }, ""), collapse = "")
}

test_that("no check period: no line, no check, every iteration runs", {
  d <- make_data(40, 4, K = 2L, informative = 1L, seed = 13)
  a <- classAgregTree_args(d$x, d$label, options = c(0L, 0L, 0L, 0L), treeCount = 3L,
                           iterationCount = 6L, varsPerTree = 2L, topCount = 4L,
                           stableIteration = -3L, proba = c(5, -1, 0, 2))
  out <- run_agreg(a, 5L)
  expect_identical(out$text, "")
  expect_identical(out$stableIteration, -3L)
  expect_identical(out$meanOobError[1], 0)
  expect_true(all(out$meanOobError[2:7] > 0))
  expect_equal(sum(out$proba), 1, tolerance = 1e-12)
  expect_true(all(out$proba >= 0))
})

test_that("checks run at multiples of the period and a stable set ends the run", {
  d <- make_data(40, 6, K = 2L, informative = 2L, seed = 17)
  base <- function(period, topCount, iterations = 10L) {
    a <- classAgregTree_args(d$x, d$label, options = c(period, 0L, 0L, 0L), treeCount = 3L,
                             iterationCount = iterations, varsPerTree = 2L, topCount = topCount,
                             stableIteration = -3L)
    a$meanOobError[] <- SENT_DBL # every entry is cleared before the first iteration
    a$treeBagCount[] <- SENT_INT # and bag counts are not kept
    a
  }
  for (topCount in 0:6) {
    for (period in c(1L, 3L, 4L)) {
      out <- run_agreg(base(period, topCount), 40L + topCount)
      info <- paste("period", period, "topCount", topCount)
      lines <- regmatches(out$text, gregexpr("[^\n]*\n", out$text))[[1]]
      it <- as.integer(sub("iteration +([0-9]+) \n", "\\1", lines[c(TRUE, FALSE)]))
      stable <- as.integer(sub("  stable variables: +([0-9]+) \n", "\\1", lines[c(FALSE, TRUE)]))
      expect_identical(out$text, progress_text(data.frame(iteration = it, stable = stable)),
                       info = info)
      stop_at <- if (out$stableIteration == -3L) NA else out$stableIteration
      last <- if (is.na(stop_at)) 10L else stop_at
      expect_identical(it, period * seq_len(last %/% period), info = info)
      # A check at iteration 1 only sets the baseline; a later one stops the run
      # exactly when all topCount variables stayed.
      if (length(stable)) {
        stops <- stable == topCount & it > 1L
        expect_identical(which(stops), if (is.na(stop_at)) integer(0) else length(it), info = info)
        if (it[1] == 1L) expect_identical(stable[1], 0L, info = info)
      }
      if (topCount %in% c(0L, 6L) && period > 1L) expect_identical(stop_at, period, info = info)
      if (topCount %in% c(0L, 6L) && period == 1L) expect_identical(stop_at, 2L, info = info)
      expect_true(all(out$meanOobError[1L + seq_len(last)] > 0), info = info)
      expect_identical(out$meanOobError[-seq_len(last + 1L)], double(10L - last), info = info)
      expect_identical(out$meanOobError[1], 0, info = info)
      expect_identical(out$treeBagCount, SENT_INT, info = info)
      expect_equal(sum(out$proba), 1, tolerance = 1e-12)
    }
  }
  one <- run_agreg(base(3L, 0L), 1L)
  expect_identical(one$text, "iteration     3 \n  stable variables:      0 \n")
  expect_identical(one$stableIteration, 3L)
  expect_identical(run_agreg(base(-3L, 0L), 1L)[c("text", "stableIteration", "proba")],
                   one[c("text", "stableIteration", "proba")])
  all6 <- run_agreg(base(1L, 6L), 1L)
  expect_identical(all6$text, paste0("iteration     1 \n  stable variables:      0 \n",
                                     "iteration     2 \n  stable variables:      6 \n"))
})

test_that("a run that never settles checks at 3, 6 and 9 against the previous ranking", {
  # Pure-noise data on twelve variables: the best two keep changing.
  d <- make_data(30, 12, K = 2L, informative = 0L, seed = 1)
  run <- function(period, iterations) {
    run_agreg(classAgregTree_args(d$x, d$label, options = c(period, 0L, 0L, 0L), treeCount = 1L,
                                  iterationCount = iterations, varsPerTree = 2L, topCount = 2L,
                                  stableIteration = -3L), 1L)
  }
  out <- run(3L, 10L)
  lines <- regmatches(out$text, gregexpr("[^\n]*\n", out$text))[[1]]
  expect_identical(sub(" +[0-9]+ \n$", "", lines),
                   rep(c("iteration", "  stable variables:"), 3))
  expect_identical(as.integer(sub(".* ([0-9]+) \n$", "\\1", lines[c(1, 3, 5)])), c(3L, 6L, 9L))
  expect_identical(out$stableIteration, -3L)
  expect_true(all(out$meanOobError[2:11] > 0))
  # The weights after iteration i do not depend on how many iterations follow,
  # so shorter runs give the rankings that each check saw.
  top <- function(i) order(run(0L, i)$proba, decreasing = TRUE)[1:2]
  tops <- lapply(c(1L, 3L, 6L, 9L), top)
  want <- vapply(1:3, function(j) length(intersect(tops[[j]], tops[[j + 1L]])), 0L)
  expect_identical(out$text, progress_text(data.frame(iteration = c(3L, 6L, 9L), stable = want)))
  expect_identical(run(0L, 10L)$proba, out$proba)
})

test_that("no iteration: uniform weights, no output, no draw", {
  d <- make_data(20, 3, seed = 1)
  a <- classAgregTree_args(d$x, d$label, options = c(1L, 1L, 1L, 0L), iterationCount = 0L,
                           proba = c(3, -1, 0.5), stableIteration = -3L)
  a$meanOobError <- c(SENT_DBL, SENT_DBL, SENT_DBL)
  out <- run_agreg(a, 8L)
  expect_identical(out$text, "")
  expect_identical(out$proba, rep(1 / 3, 3))
  expect_identical(out$rngState, seed_after(8L, 0))
  expect_identical(out$stableIteration, -3L)
  expect_identical(out$meanOobError, c(0, SENT_DBL, SENT_DBL))
})

test_that("the driver is reproducible from its seed and keeps the last iteration's trees", {
  d <- make_data(50, 4, K = 2L, informative = 1L, seed = 19)
  a <- classAgregTree_args(d$x, d$label, options = c(0L, 1L, 1L, 0L), treeCount = 4L,
                           iterationCount = 4L, varsPerTree = 2L, topCount = 2L)
  one <- run_agreg(a, 30L)
  expect_identical(run_agreg(a, 30L), one)
  a$proba <- c(0.7, 0, -2, 9)
  expect_identical(run_agreg(a, 30L), one) # any start vector is replaced
  other <- run_agreg(a, 31L)
  expect_false(identical(other$proba, one$proba))
  errs <- vapply(1:4, function(t) stored_tree_error(one, d$x, d$label, t), 0)
  expect_equal(one$meanOobError[5], mean(errs), tolerance = 1e-14)
  for (t in 1:4) {
    expect_identical(tree_problems(one$nodeState, one$childNode, one$treeNodeCount[t], 15L,
                                   base = (t - 1L) * 15L), character(0))
  }
})
