# A five-node tree on training data of three variables: node 1 splits
# variable 2 between samples 1 and 2, node 3 splits variable 1 between
# samples 3 and 4. Node 6 carries an internal status above nodeCount, which no
# routine may look at.
hand_tree <- function() {
  cap <- 7L
  list(
    x = rbind(c(9, 9, 2, 4), c(0, 1, 5, 5), c(7, 7, 7, 7)),
    nodeCount = 5L, cap = cap,
    nodeState = c(1L, -1L, 1L, -1L, -1L, 1L, 0L),
    childNode = c(2L, 3L, 0L, 0L, 4L, 5L, 0L, 0L, 0L, 0L, 0L, 0L, 0L, 0L),
    splitVar = c(2L, 0L, 1L, 0L, 0L, 3L, 0L),
    splitLow = c(1L, 0L, 3L, 0L, 0L, 1L, 0L),
    splitHigh = c(2L, 0L, 4L, 0L, 0L, 2L, 0L),
    terminalClass = c(0L, 1L, 0L, 2L, 3L, 0L, 0L)
  )
}

xtranslate <- function(tr, splitValue = rep(SENT_DBL, tr$cap)) {
  call_routine("quill_test_Xtranslate", Xtranslate_args(
    tr$x, nodeCapacity = tr$cap, splitVar = tr$splitVar, splitLow = tr$splitLow,
    splitHigh = tr$splitHigh, splitValue = splitValue, nodeState = tr$nodeState,
    nodeCount = tr$nodeCount))$splitValue
}

predict_tree <- function(tr, splitValue, xPredict, rowLength = nrow(xPredict)) {
  m <- if (length(xPredict)) ncol(as.matrix(xPredict)) else 0L
  out <- call_routine("quill_test_predictClassTree", list(
    xPredict = xPredict, predictCount = m, rowLength = rowLength,
    childNode = tr$childNode, nodeState = tr$nodeState, splitValue = splitValue,
    splitVar = tr$splitVar, terminalClass = tr$terminalClass,
    treeClass = rep(SENT_INT, max(m, 1L)), terminalNode = rep(SENT_INT, max(m, 1L))))
  out[c("treeClass", "terminalNode")]
}

test_that("Xtranslate sets midpoints of internal nodes up to nodeCount only", {
  tr <- hand_tree()
  sv <- xtranslate(tr)
  expect_identical(sv, c(0.5, SENT_DBL, 3, SENT_DBL, SENT_DBL, SENT_DBL, SENT_DBL))
  one <- list(x = tr$x, cap = 3L, nodeCount = 1L, nodeState = c(-1L, 0L, 0L),
              splitVar = c(1L, 0L, 0L), splitLow = c(1L, 0L, 0L), splitHigh = c(2L, 0L, 0L))
  expect_identical(xtranslate(one), rep(SENT_DBL, 3))
})

test_that("prediction: ties go left, NaN goes right, terminal nodes are numbered from 1", {
  tr <- hand_tree()
  sv <- xtranslate(tr)
  cases <- list(
    list(v = c(100, 0.5, 0), cls = 1L, node = 2L),    # equal to the threshold
    list(v = c(3, NaN, 0), cls = 2L, node = 4L),      # NaN right, then 3 <= 3
    list(v = c(NaN, 0.7, 0), cls = 3L, node = 5L),
    list(v = c(NaN, -Inf, NaN), cls = 1L, node = 2L),
    list(v = c(3 + 1e-9, 1, 0), cls = 3L, node = 5L),
    list(v = c(-1e300, Inf, 0), cls = 2L, node = 4L)
  )
  xp <- sapply(cases, `[[`, "v")
  got <- predict_tree(tr, sv, xp)
  expect_identical(got$treeClass, sapply(cases, `[[`, "cls"))
  expect_identical(got$terminalNode, sapply(cases, `[[`, "node"))

  # The row length is the stride of the matrix to classify, not the number of
  # variables the tree uses.
  wide <- rbind(xp, -5, -6)
  expect_identical(predict_tree(tr, sv, wide, 5L), got)

  # No sample: nothing written.
  expect_identical(predict_tree(tr, sv, double(0), 3L),
                   list(treeClass = SENT_INT, terminalNode = SENT_INT))
})

test_that("a one-node tree sends every sample to node 1 with the root's class", {
  tr <- list(childNode = integer(6), nodeState = c(-1L, 0L, 0L), splitVar = integer(3),
             terminalClass = c(2L, 0L, 0L))
  xp <- matrix(c(1, NaN, -3, 4, 0, Inf), 2)
  got <- predict_tree(tr, rep(SENT_DBL, 3), xp)
  expect_identical(got, list(treeClass = rep(2L, 3), terminalNode = rep(1L, 3)))
})

test_that("grown trees classify new data as the descent rule says", {
  set.seed(77)
  for (i in 1:15) {
    V <- sample(1:4, 1)
    n <- sample(15:50, 1)
    d <- make_data(n, V, K = 3L, seed = 900 + i, digits = 1)
    cap <- 31L
    a <- tree_args(d$x, d$label, classCount = 3L, nodeCapacity = cap)
    out <- grow_tree(a, i)
    tr <- list(x = d$x, cap = cap, nodeCount = out$nodeCount, nodeState = out$nodeState,
               childNode = out$childNode, splitVar = out$splitVar, splitLow = out$splitLow,
               splitHigh = out$splitHigh, terminalClass = out$terminalClass)
    sv <- xtranslate(tr, double(cap))
    xp <- matrix(round(rnorm(V * 40, 1.5, 1.5), 1), V)
    xp[sample(length(xp), 10)] <- NaN
    xp[, 1:min(n, 40)] <- ifelse(is.nan(xp[, 1:min(n, 40)]), NaN, d$x[, 1:min(n, 40)])
    got <- predict_tree(tr, sv, xp)
    node <- vapply(seq_len(ncol(xp)), function(s) {
      descend(xp[, s], tr$childNode, tr$nodeState, tr$splitVar, sv)
    }, 0L)
    expect_identical(got$terminalNode, node, info = paste("case", i))
    expect_identical(got$treeClass, tr$terminalClass[node], info = paste("case", i))
  }
})
