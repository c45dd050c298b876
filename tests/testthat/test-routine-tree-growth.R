node_totals <- function(out, K) {
  matrix(out$nodeClassTotal[seq_len(out$nodeCapacity * K)], ncol = K, byrow = TRUE)
}

test_that("a root without an admissible split is the whole tree", {
  a <- tree_args(matrix(rep(2, 4), 1), c(1, 2, 2, 2), classTotal = c(1, 3))
  a$childNode[] <- 3L
  a$splitVar[] <- 4L
  a$splitLow[] <- 5L
  a$splitHigh[] <- 6L
  a$giniDecrease[] <- 0.5
  for (seed in 1:3) {
    out <- grow_tree(a, seed)
    expect_identical(out$nodeCount, 1L)
    expect_identical(out$nodeState, c(-1L, integer(a$nodeCapacity - 1L)))
    expect_identical(out$terminalClass, c(2L, integer(a$nodeCapacity - 1L)))
    for (f in c("childNode", "splitVar", "splitLow", "splitHigh", "giniDecrease", "splitVarFlag")) {
      expect_identical(out[[f]], a[[f]], info = f)
    }
    expect_identical(out$rngState, seed_after(seed, 2)) # class 1, then class 2 improves
  }
})

test_that("buildtree: capacity, minimum node size and pure children", {
  # Sorted classes 1,1,1,2,1 | 2 x 7: the root splits after position 5, the
  # left child (4, 1) is impure and the right child pure.
  x <- matrix(1:12, 1)
  y <- c(1, 1, 1, 2, 1, rep(2, 7))
  cases <- list(
    list(name = "left child of minNodeSize", cap = 31L, minNode = 5L, count = 3L,
         state = c(1L, -1L, -1L)),
    list(name = "left child one larger", cap = 31L, minNode = 4L, count = 5L,
         state = c(1L, 1L, -1L, -1L, -1L), span = c(12L, 5L, 7L, 3L, 2L),
         first = c(1L, 1L, 6L, 1L, 4L)),
    list(name = "capacity 3", cap = 3L, minNode = 0L, count = 3L, state = c(1L, -1L, -1L)),
    list(name = "capacity 4", cap = 4L, minNode = 0L, count = 3L, state = c(1L, -1L, -1L)),
    list(name = "capacity 5", cap = 5L, minNode = 0L, count = 5L,
         state = c(1L, 1L, -1L, -1L, -1L))
  )
  for (cs in cases) {
    a <- tree_args(x, y, nodeCapacity = cs$cap, minNodeSize = cs$minNode)
    out <- grow_tree(a)
    expect_identical(out$nodeCount, cs$count, info = cs$name)
    expect_identical(out$nodeState, c(cs$state, integer(cs$cap - length(cs$state))),
                     info = cs$name)
    expect_identical(out$childNode[1:2], c(2L, 3L), info = cs$name)
    expect_identical(out$splitVar[1], 1L, info = cs$name)
    expect_identical(c(out$splitLow[1], out$splitHigh[1]), c(5L, 6L), info = cs$name)
    expect_identical(out$terminalClass[3], 2L, info = cs$name)
    if (!is.null(cs$span)) {
      expect_identical(out$nodeSpan[1:5], cs$span, info = cs$name)
      expect_identical(out$nodeFirstPos[1:5], cs$first, info = cs$name)
      expect_identical(out$childNode[3:4], c(4L, 5L), info = cs$name)
      expect_identical(node_totals(out, 2L)[1:5, ],
                       rbind(c(4, 8), c(4, 1), c(0, 7), c(3, 0), c(1, 1)), info = cs$name)
      expect_identical(out$terminalClass[4], 1L, info = cs$name)
    }
  }
})

test_that("a split whose decrease rounds below zero adds 0 and still flags its variable", {
  # Two samples of one class: the only split cannot lower the impurity, and
  # with these weights the difference comes out as -8.9e-16.
  w <- c(1.72, 2.73)
  a <- tree_args(matrix(c(1, 2), 1), c(1, 1), classCount = 2L, weight = w,
                 classTotal = c(w[1] + w[2], 0))
  a$giniDecrease <- 0.5
  out <- grow_tree(a)
  expect_identical(out$nodeCount, 3L)
  expect_identical(out$nodeState[1:3], c(1L, -1L, -1L))
  expect_identical(out$giniDecrease, 0.5)
  expect_identical(out$splitVarFlag, 1L)

  # A split that helps adds its decrease to what the accumulator held.
  a <- tree_args(matrix(1:4, 1), c(1, 1, 2, 2))
  a$giniDecrease <- 0.5
  out <- grow_tree(a)
  expect_equal(out$giniDecrease, 2.5, tolerance = 1e-14)
})

test_that("terminal classes: ties settled by draws, all-zero populations keep the caller's value", {
  cases <- list(
    list(tot = c(3, 3), draws = 2, want = function(u) if (u[2] > 0.5) 2L else 1L),
    list(tot = c(2.5, 2.3), draws = 1, want = function(u) 1L),
    list(tot = c(0, 2), draws = 2, want = function(u) 2L),
    list(tot = c(1, 3, 3), draws = 3, want = function(u) if (u[3] > 0.5) 3L else 2L),
    list(tot = c(0, 0), draws = 2, want = function(u) {
      cl <- 7L
      if (u[1] > 0.5) cl <- 1L
      if (u[2] > 0.5) cl <- 2L
      cl
    })
  )
  for (cs in cases) {
    K <- length(cs$tot)
    a <- tree_args(matrix(rep(1, 4), 1), rep_len(seq_len(K), 4), classCount = K,
                   classTotal = cs$tot)
    a$terminalClass[] <- 7L
    for (seed in 1:8) {
      out <- grow_tree(a, seed)
      set.seed(seed)
      expect_identical(out$terminalClass[1], cs$want(runif(cs$draws)),
                       info = paste(paste(cs$tot, collapse = ","), "seed", seed))
      expect_identical(out$rngState, seed_after(seed, cs$draws))
    }
  }
})

test_that("movedata partitions every column stably around the split", {
  set.seed(31)
  for (i in 1:60) {
    V <- sample(1:4, 1)
    n <- sample(3:30, 1)
    first <- sample.int(n - 1L, 1)
    last <- first + sample.int(n - first, 1)
    node <- sample.int(n, last - first + 1L)
    others <- setdiff(seq_len(n), node)
    so <- matrix(0L, n, V)
    for (v in seq_len(V)) {
      so[, v][-(first:last)] <- others[sample.int(length(others))]
      so[first:last, v] <- node[sample.int(length(node))]
    }
    bestVar <- sample.int(V, 1)
    bestSplit <- first + sample.int(last - first, 1) - 1L
    goLeft <- so[first:bestSplit, bestVar]
    want <- so
    for (v in seq_len(V)) {
      col <- so[first:last, v]
      want[first:last, v] <- c(col[col %in% goLeft], col[!col %in% goLeft])
    }
    nodeSamples <- rep(SENT_INT, n)
    out <- call_routine("movedata", movedata_args(
      rowmajor(so), varCount = V, sampleCount = n, firstPos = first, lastPos = last,
      nodeSamples = nodeSamples, bestVar = bestVar, bestSplit = bestSplit))
    expect_identical(from_rowmajor(out$sortOrder, V), want, info = paste("case", i))
    expect_identical(out$leftEnd, bestSplit)
    nodeSamples[first:last] <- want[first:last, bestVar]
    expect_identical(out$nodeSamples, nodeSamples, info = paste("case", i))
  }
})

test_that("nothing is written past nodeCapacity, whatever the capacity", {
  d <- make_data(40, 3, K = 3, informative = 1, seed = 5)
  for (cap in 1:9) {
    a <- tree_args(d$x, d$label, nodeCapacity = cap, pad = 4L)
    out <- grow_tree(a, cap)
    K <- 3L
    tails <- list(childNode = 2L * cap, splitVar = cap, splitLow = cap, splitHigh = cap,
                  nodeState = cap, nodeSpan = cap, nodeFirstPos = cap, terminalClass = cap,
                  nodeClassTotal = cap * K)
    for (f in names(tails)) {
      keep <- seq_len(tails[[f]])
      expect_identical(out[[f]][-keep], a[[f]][-keep], info = paste("capacity", cap, f))
    }
    limit <- if (cap < 3) 1L else if (cap %% 2L) cap else cap - 1L
    expect_lte(out$nodeCount, limit)
    if (cap >= 3) expect_identical(out$nodeCount, limit, info = paste("capacity", cap))
    expect_identical(tree_problems(out$nodeState, out$childNode, out$nodeCount, cap),
                     character(0), info = paste("capacity", cap))
    if (cap < 3) {
      expect_identical(out$nodeState[1], -1L)
      expect_true(out$terminalClass[1] %in% 1:3)
    }
  }
})

test_that("grown trees keep their invariants on random bootstrap data", {
  set.seed(2027)
  for (i in 1:25) {
    V <- sample(1:5, 1)
    n <- sample(10:60, 1)
    K <- sample(2:3, 1)
    d <- make_data(n, V, K, informative = sample(0:2, 1), seed = 3000 + i,
                   digits = sample(c(NA, 0, 1), 1))
    bag <- tabulate(sample.int(n, n, TRUE), n)
    weight <- bag * 0.5
    inBag <- as.integer(bag > 0)
    omega <- sample.int(V, sample(1:4, 1), TRUE) - 1L
    cap <- sample(c(3L, 7L, 15L, 63L), 1)
    minNode <- sample(0:3, 1)
    a <- tree_args(d$x, d$label, classCount = K, omega = omega, nodeCapacity = cap,
                   minNodeSize = minNode, weight = weight, inBag = inBag)
    out <- grow_tree(a, i)
    info <- paste("case", i)
    nc <- out$nodeCount
    expect_identical(tree_problems(out$nodeState, out$childNode, nc, cap), character(0),
                     info = info)
    st <- out$nodeState[seq_len(nc)]
    internal <- which(st == 1L)
    used <- sort(unique(out$splitVar[internal]))
    expect_true(all(used %in% (omega + 1L)), info = info)
    expect_identical(which(out$splitVarFlag == 1L), used, info = info)
    expect_true(all(out$giniDecrease[-used] == 0) && all(out$giniDecrease >= 0), info = info)
    tot <- node_totals(out, K)
    so <- from_rowmajor(out$sortOrder, V)
    sv <- call_routine("quill_test_Xtranslate", Xtranslate_args(
      d$x, nodeCapacity = cap, splitVar = out$splitVar, splitLow = out$splitLow,
      splitHigh = out$splitHigh, nodeState = out$nodeState, nodeCount = nc))$splitValue
    reach <- vapply(seq_len(n), function(s) {
      descend(d$x[, s], out$childNode, out$nodeState, out$splitVar, sv)
    }, 0L)
    inb <- which(inBag == 1L)
    for (node in which(st == -1L)) {
      members <- inb[reach[inb] == node]
      range <- out$nodeFirstPos[node] - 1L + seq_len(out$nodeSpan[node])
      for (v in seq_len(V)) {
        expect_setequal(so[range, v], members)
        expect_false(is.unsorted(d$x[v, so[range, v]]))
      }
      pops <- vapply(seq_len(K), function(k) sum(weight[members][d$label[members] == k]), 0)
      expect_equal(tot[node, ], pops, tolerance = 1e-12, info = info)
      expect_identical(tot[node, out$terminalClass[node]], max(tot[node, ]), info = info)
      pure <- any(tot[node, ] == sum(tot[node, ]))
      splittable <- any(vapply(unique(omega + 1L), function(v) {
        length(unique(d$x[v, members])) > 1
      }, TRUE))
      if (node == 1L) expect_false(splittable, info = info)
      if (node > 1L && cap - nc >= 2L) {
        expect_true(length(members) <= minNode || pure || !splittable, info = info)
      }
    }
    for (node in internal[internal > 1L]) {
      expect_gt(out$nodeSpan[node], minNode)
      expect_false(any(tot[node, ] == sum(tot[node, ])), info = info)
    }
    for (node in internal) {
      v <- out$splitVar[node]
      lo <- out$splitLow[node]
      hi <- out$splitHigh[node]
      expect_lt(d$x[v, lo], d$x[v, hi])
      expect_identical(sv[node], (d$x[v, lo] + d$x[v, hi]) * 0.5)
      expect_identical(inBag[c(lo, hi)], c(1L, 1L))
    }
    # Every in-bag sample lands in a terminal node holding weight of its class.
    expect_true(all(st[reach[inb]] == -1L), info = info)
    expect_true(all(tot[cbind(reach[inb], d$label[inb])] > 0), info = info)
  }
})
