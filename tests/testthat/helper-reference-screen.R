# A literal R reference of the native screen: every variable's
# one-variable trees grown on given bootstrap counts, node by node in the
# order they were created, each cut between two in-bag values scored, the
# out-of-bag samples sent down the grown tree by its thresholds. The sums
# are written out term by term, in the kernel's order, so that the
# figures compare with identical().

# The stream key a call draws: two uniforms of R's generator.
lit_stream_key <- function() floor(stats::runif(2) * 2^32)

# The uniforms of tree stream (first, second) under key, taken one at a
# time.
lit_uniforms <- function(key, first, second, chunk = 200L) {
  taken <- 0L
  pool <- double()
  function() {
    if (taken == length(pool))
      pool <<- call_routine("quill_test_tree_stream",
                            list(key = key, first = first, second = second,
                                 count = length(pool) + chunk,
                                 uniforms = double(length(pool) + chunk)))$uniforms
    taken <<- taken + 1L
    pool[[taken]]
  }
}

lit_add <- function(values) {
  total <- 0
  for (v in values) total <- total + v
  total
}

# The weighted Gini criterion of one side: the squares of its weighted class
# counts over their sum.
lit_side <- function(counts, f) {
  squares <- 0
  weight <- 0
  for (k in seq_along(f)) {
    w <- f[[k]] * counts[[k]]
    squares <- squares + w * w
    weight <- weight + w
  }
  squares / weight
}

lit_side_weight <- function(counts, f) {
  weight <- 0
  for (k in seq_along(f)) weight <- weight + f[[k]] * counts[[k]]
  weight
}

lit_threshold <- function(a, b) {
  mid <- (a + b) * 0.5
  if (!is.finite(mid) && is.finite(a) && is.finite(b)) mid <- a * 0.5 + b * 0.5
  if (mid < b) mid else a
}

# One tree on variable x (NA missing) for classes y (0-based) and bootstrap
# counts bag. rules: K, f (class frequencies), class_weight (or NULL),
# max_splits, node_size (-1: the smallest weighted class total). NULL when
# the root cannot be split.
lit_screen_tree <- function(x, y, bag, rules, uniform) {
  K <- rules$K
  f <- rules$f
  counts <- function(samples)
    vapply(seq_len(K) - 1L, function(k) as.double(sum(bag[samples[y[samples] == k]])), 0)
  present <- which(!is.na(x))
  missing <- which(is.na(x))
  sorted <- present[order(x[present])]
  missingCounts <- counts(missing)
  missingInBag <- sum(bag[missing] > 0)
  draws <- counts(seq_along(y))
  # A cut between two groups of equal values that are both of one class,
  # the same one, is not scored.
  inBag <- sorted[bag[sorted] > 0]
  group <- cumsum(c(TRUE, diff(x[inBag]) > 0))
  groupClass <- vapply(split(y[inBag], group), function(g)
    if (all(g == g[1])) g[1] else NA_integer_, 0L)
  starts <- which(!duplicated(group))
  scored <- inBag[starts[-1L]][is.na(groupClass[-1L]) | is.na(groupClass[-length(groupClass)]) |
                                 groupClass[-1L] != groupClass[-length(groupClass)]]
  nodeSize <- rules$node_size
  if (nodeSize < 0) nodeSize <- as.integer(trunc(min(f * draws)))
  # nodes[[k]]: entries (the in-bag samples with a value, in order), whether
  # it holds the missing ones, its counts; once settled, its split or class.
  nodes <- list(list(entries = sorted[bag[sorted] > 0], holds = missingInBag > 0,
                     counts = counts(sorted) + missingCounts))
  k <- 1L
  splits <- 0L
  missingNode <- 1L
  gini <- 0
  while (k <= length(nodes)) {
    node <- nodes[[k]]
    size <- length(node$entries) + if (node$holds) missingInBag else 0L
    total <- lit_add(node$counts)
    presentCounts <- node$counts - if (node$holds) missingCounts else 0
    best <- -Inf
    cut <- 0L
    if (size > nodeSize && !any(node$counts == total) &&
        (rules$max_splits == 0L || splits < rules$max_splits)) {
      e <- node$entries
      for (i in seq_along(e)[-1L]) {
        if (!(x[e[i]] > x[e[i - 1L]]) || !(e[i] %in% scored)) next
        left <- counts(e[seq_len(i - 1L)])
        right <- presentCounts - left
        if (node$holds) {
          withLeft <- lit_side(left + missingCounts, f) + lit_side(right, f)
          withRight <- lit_side(left, f) + lit_side(right + missingCounts, f)
          missingLeft <- withLeft >= withRight
          criterion <- if (missingLeft) withLeft else withRight
        } else {
          missingLeft <- FALSE
          criterion <- lit_side(left, f) + lit_side(right, f)
        }
        take <- criterion > best
        if (!take && criterion == best) take <- uniform() > 0.5
        if (take) {
          best <- criterion
          cut <- i
          bestLeft <- left
          bestMissingLeft <- missingLeft
        }
      }
    }
    if (cut == 0L) {
      if (k == 1L) return(NULL)
      chosen <- 0L
      heaviest <- -1
      for (j in seq_len(K)) {
        w <- f[[j]] * node$counts[[j]]
        if (w > heaviest) {
          chosen <- j - 1L
          heaviest <- w
        } else if (w == heaviest && uniform() > 0.5) {
          chosen <- j - 1L
        }
      }
      nodes[[k]]$class <- chosen
      k <- k + 1L
      next
    }
    decrease <- best - lit_side(node$counts, f)
    gini <- gini + if (decrease < 0) 0 else decrease
    e <- node$entries
    leftCounts <- bestLeft
    rightCounts <- presentCounts - bestLeft
    missingLeft <- bestMissingLeft
    if (node$holds) {
      if (missingLeft) leftCounts <- leftCounts + missingCounts
      else rightCounts <- rightCounts + missingCounts
    } else if (k == missingNode) {
      missingLeft <- lit_side_weight(leftCounts, f) >= lit_side_weight(rightCounts, f)
    }
    children <- length(nodes) + 1:2
    nodes[[k]]$threshold <- lit_threshold(x[e[cut - 1L]], x[e[cut]])
    nodes[[k]]$children <- children
    nodes[[k]]$missingLeft <- missingLeft
    nodes[[children[1]]] <- list(entries = e[seq_len(cut - 1L)],
                                 holds = node$holds && missingLeft, counts = leftCounts)
    nodes[[children[2]]] <- list(entries = e[-seq_len(cut - 1L)],
                                 holds = node$holds && !missingLeft, counts = rightCounts)
    if (k == missingNode) missingNode <- children[if (missingLeft) 1L else 2L]
    splits <- splits + 1L
    k <- k + 1L
  }
  leafOf <- function(value) {
    k <- 1L
    while (!is.null(nodes[[k]]$children)) {
      goesLeft <- if (is.na(value)) nodes[[k]]$missingLeft else value <= nodes[[k]]$threshold
      k <- nodes[[k]]$children[if (goesLeft) 1L else 2L]
    }
    nodes[[k]]$class
  }
  oob <- which(bag == 0L)
  missed <- vapply(oob, function(s) leafOf(x[s]) != y[s], NA)
  missedByClass <- vapply(seq_len(K) - 1L, function(k) sum(missed[y[oob] == k]), 0L)
  oobByClass <- vapply(seq_len(K) - 1L, function(k) sum(y[oob] == k), 0L)
  error <- if (is.null(rules$class_weight)) {
    sum(missedByClass) / sum(oobByClass)
  } else {
    lit_add(rules$class_weight * missedByClass) / lit_add(rules$class_weight * oobByClass)
  }
  list(error = error, gini = gini, splits = splits)
}

# The screen of the columns of x (samples in rows) on the bootstrap counts
# bags[, t, j] of tree t of the j-th screened column, ties drawn from the
# streams under key; columns are the 1-based columns of x screened.
lit_screen <- function(x, y, bags, key, settings, columns = seq_len(ncol(x))) {
  labels <- as.integer(y) - 1L
  K <- nlevels(y)
  sizes <- tabulate(labels + 1L, K)
  n <- length(labels)
  # a draw's weight: its class frequency, or n / (K^2 size) for balanced classes
  f <- if (isTRUE(settings$balanced_classes)) n / (K * K * sizes) else sizes / n
  rules <- list(K = K, f = f, max_splits = settings$max_splits,
                node_size = settings$node_size,
                class_weight = if (settings$score == 1L) 1 / (K * sizes))
  trees <- settings$trees
  out <- list(listings = integer(length(columns)), error_sum = double(length(columns)),
              gini_sum = double(length(columns)))
  for (j in seq_along(columns)) {
    column <- columns[[j]]
    for (t in seq_len(trees)) {
      bag <- if (length(dim(bags)) == 2L) bags[, t] else bags[, t, j]
      uniform <- lit_uniforms(key, column - 1, 2^30 + t - 1)
      tree <- lit_screen_tree(x[, column], labels, bag, rules, uniform)
      if (is.null(tree)) next
      out$listings[j] <- out$listings[j] + 1L
      out$error_sum[j] <- out$error_sum[j] + tree$error
      out$gini_sum[j] <- out$gini_sum[j] + tree$gini
    }
  }
  out$score <- if (settings$score == 2L) {
    mean <- if (sum(out$listings) > 0) lit_add(out$gini_sum) / lit_add(out$listings) else 0
    (out$gini_sum + mean) / (out$listings + 1)
  } else {
    -(out$error_sum + 0.5) / (out$listings + 1)
  }
  out
}
