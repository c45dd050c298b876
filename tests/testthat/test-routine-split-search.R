split_args <- function(x, label, weight = rep(1, ncol(as.matrix(x))), omega = 0L,
                       firstPos = 1L, lastPos = ncol(as.matrix(x)), classTotal = NULL,
                       classCount = max(label), inBag = rep(1L, length(label))) {
  x <- as.matrix(x)
  if (ncol(x) == 1L && length(label) > 1L) x <- t(x)
  ps <- fx_presort(x)
  K <- max(2L, classCount)
  if (is.null(classTotal)) {
    classTotal <- vapply(seq_len(K), function(k) sum(weight[label == k & inBag != 0]), 0)
  }
  findbestsplit_args(rowmajor(fx_modA(ps$sortOrder, inBag)), rowmajor(ps$valueRank), label,
                     varCount = nrow(x), classCount = classCount, firstPos = firstPos,
                     lastPos = lastPos, classTotal = classTotal, bestVar = SENT_INT,
                     splitDecrease = SENT_DBL, bestSplit = SENT_INT, noSplit = 5L,
                     sampleWeight = weight, omega = omega)
}

# A literal rendering of the split search, drawing with runif(1).
ref_split <- function(a) {
  V <- a$varCount
  K <- max(2L, a$classCount)
  so <- from_rowmajor(a$sortOrder, V)
  vr <- from_rowmajor(a$valueRank, V)
  PS <- 0
  W <- 0
  for (k in seq_len(K)) {
    PS <- PS + a$classTotal[k] * a$classTotal[k]
    W <- W + a$classTotal[k]
  }
  best <- -1e25
  bestVar <- a$bestVar
  bestSplit <- a$bestSplit
  for (v in a$omega[seq_len(max(a$varsPerTree, 0L))]) {
    L <- double(K)
    R <- a$classTotal[seq_len(K)]
    SL <- 0
    WL <- 0
    SR <- PS
    WR <- W
    if (a$firstPos < a$lastPos) {
      for (k in a$firstPos:(a$lastPos - 1L)) {
        s <- so[k, v + 1L]
        cl <- a$classLabel[s]
        w <- a$sampleWeight[s]
        Lc <- L[cl]
        Rc <- R[cl]
        SL <- SL + w * (Lc + Lc + w)
        SR <- SR + w * (w - 2 * Rc)
        WL <- WL + w
        WR <- WR - w
        L[cl] <- Lc + w
        R[cl] <- Rc - w
        if (vr[s, v + 1L] < vr[so[k + 1L, v + 1L], v + 1L] && min(WR, WL) > 1e-05) {
          crit <- SL / WL + SR / WR
          if (crit > best) {
            bestSplit <- k
            bestVar <- v + 1L
            best <- crit
          }
          if (crit == best && runif(1) > 0.5) {
            bestSplit <- k
            bestVar <- v + 1L
            best <- crit
          }
        }
      }
    }
  }
  list(bestVar = bestVar, bestSplit = bestSplit, noSplit = if (best < -1e10) -1L else 0L,
       splitDecrease = best - PS / W)
}

split_result <- function(out) out[c("bestVar", "bestSplit", "noSplit", "splitDecrease")]

test_that("findbestsplit: hand-computed nodes and edge cases", {
  res <- function(bestVar, bestSplit, noSplit, splitDecrease) {
    list(bestVar = bestVar, bestSplit = bestSplit, noSplit = noSplit,
         splitDecrease = splitDecrease)
  }
  untouched <- function(u) res(SENT_INT, SENT_INT, -1L, NA)
  cases <- list(
    list(name = "classes 1,1,2,2", a = split_args(1:4, c(1, 1, 2, 2)), draws = 2,
         want = function(u) res(1L, 2L, 0L, 2)),
    list(name = "values 1,1,2,2 classes 1,2,1,2", a = split_args(c(1, 1, 2, 2), c(1, 2, 1, 2)),
         draws = 1, want = function(u) res(1L, 2L, 0L, 0)),
    list(name = "first sample weighs 2", a = split_args(1:4, c(1, 1, 2, 2), c(2, 1, 1, 1)),
         draws = 2, want = function(u) res(1L, 2L, 0L, 2.4)),
    list(name = "one position", a = split_args(1:4, c(1, 1, 2, 2), firstPos = 2L, lastPos = 2L),
         draws = 0, want = untouched),
    list(name = "no variable", a = split_args(1:4, c(1, 1, 2, 2), omega = integer(0)),
         draws = 0, want = untouched),
    list(name = "all values equal", a = split_args(rep(3, 5), c(1, 2, 1, 2, 1)), draws = 0,
         want = untouched),
    list(name = "variable twice", a = split_args(1:4, c(1, 1, 2, 2), omega = c(0L, 0L)),
         draws = 3, want = function(u) res(1L, 2L, 0L, 2)),
    list(name = "equal neighbours", a = split_args(c(1, 2, 2, 3), c(1, 1, 2, 2)), draws = 2,
         want = function(u) res(1L, if (u[2] > 0.5) 3L else 1L, 0L, 2 / 3)),
    list(name = "left side of exactly 1e-05",
         a = split_args(1:3, c(1, 2, 2), c(1e-05, 1, 1)), draws = 1,
         want = function(u) res(1L, 2L, 0L, NA)),
    list(name = "left side just above 1e-05",
         a = split_args(1:3, c(1, 2, 2), c(1.00001e-05, 1, 1)), draws = 1,
         want = function(u) res(1L, 1L, 0L, NA)),
    list(name = "right side below 1e-05",
         a = split_args(1:3, c(1, 1, 2), c(1, 1, 2^-17)), draws = 1,
         want = function(u) res(1L, 1L, 0L, NA)),
    list(name = "right side above 1e-05",
         a = split_args(1:3, c(1, 1, 2), c(1, 1, 2^-16)), draws = 2,
         want = function(u) res(1L, 2L, 0L, NA)),
    list(name = "second variable wins",
         a = split_args(rbind(c(1, 2, 3, 4), c(4, 1, 3, 2)), c(2, 1, 2, 1), omega = c(0L, 1L)),
         draws = 4, want = function(u) res(2L, 2L, 0L, 2))
  )
  for (cs in cases) {
    for (seed in 1:6) {
      out <- run_seeded("quill_test_findbestsplit", cs$a, seed)
      set.seed(seed)
      want <- cs$want(runif(max(cs$draws, 1)))
      got <- split_result(out)
      if (is.na(want$splitDecrease)) {
        got$splitDecrease <- NA
      } else {
        expect_equal(got$splitDecrease, want$splitDecrease, tolerance = 1e-12,
                     info = cs$name)
        got$splitDecrease <- want$splitDecrease
      }
      expect_identical(got, want, info = paste(cs$name, "seed", seed))
      expect_identical(out$rngState, seed_after(seed, cs$draws),
                       info = paste(cs$name, "draws, seed", seed))
      # The literal search used below reproduces every example too.
      set.seed(seed)
      expect_identical(ref_split(cs$a)[1:3], split_result(out)[1:3], info = cs$name)
    }
  }
})

test_that("findbestsplit agrees with a literal search on random nodes, draws included", {
  set.seed(424242)
  for (i in 1:150) {
    V <- sample(1:4, 1)
    n <- sample(2:30, 1)
    K <- sample(2:3, 1)
    x <- matrix(round(rnorm(V * n), sample(0:2, 1)), V, n)
    label <- sample(rep_len(seq_len(K), n))
    weight <- switch(i %% 3 + 1, rep(1, n), sample(0:3, n, TRUE) * 0.5, runif(n))
    inBag <- as.integer(weight > 0)
    if (sum(inBag) < 1) next
    omega <- sample.int(V, sample(0:5, 1), TRUE) - 1L
    a <- split_args(x, label, weight, omega = omega, classCount = K, inBag = inBag,
                    lastPos = sum(inBag))
    seed <- 500L + i
    set.seed(seed)
    want <- ref_split(a)
    want_state <- .Random.seed
    out <- run_seeded("quill_test_findbestsplit", a, seed)
    got <- split_result(out)
    if (want$noSplit == -1L) {
      got$splitDecrease <- want$splitDecrease <- NA
    }
    expect_identical(got, want, info = paste("case", i))
    expect_identical(out$rngState, want_state, info = paste("case", i))
  }
})
