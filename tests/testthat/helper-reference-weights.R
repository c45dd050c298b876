# Literal R references of the weight-vector routines (uniform start, simplex
# projection, weighted draw of a tree's variable list) and of R's own heapsort
# revsort, on which the draw and the rankings rely.
#
# Every unif_rand() of the native code is one runif(1) here, in the same order,
# so a reference call leaves .Random.seed exactly where the library leaves it.

# R's revsort() (src/main/sort.c): heapsort of a[] into descending order,
# carrying ib[] along. Kept line for line so that equal keys end up in the
# same order as in R's C routine. Returns list(a, ib).
lit_revsort <- function(a, ib) {
  n <- length(a)
  if (n <= 1L) return(list(a = a, ib = ib))
  # the C code shifts both arrays to 1-based indexing: a--, ib--
  l <- bitwShiftR(n, 1L) + 1L
  ir <- n
  repeat {
    if (l > 1L) {
      l <- l - 1L
      ra <- a[l]
      ii <- ib[l]
    } else {
      ra <- a[ir]
      ii <- ib[ir]
      a[ir] <- a[1L]
      ib[ir] <- ib[1L]
      ir <- ir - 1L
      if (ir == 1L) {
        a[1L] <- ra
        ib[1L] <- ii
        return(list(a = a, ib = ib))
      }
    }
    i <- l
    j <- bitwShiftL(l, 1L)
    while (j <= ir) {
      if (j < ir && a[j] > a[j + 1L]) j <- j + 1L
      if (ra > a[j]) {
        a[i] <- a[j]
        ib[i] <- ib[j]
        i <- j
        j <- j + i
      } else {
        j <- ir + 1L
      }
    }
    a[i] <- ra
    ib[i] <- ii
  }
}

lit_proba_init <- function(varCount) {
  if (varCount < 1L) return(double(0))
  rep(1 / varCount, varCount)
}

# Michelot's projection onto the probability simplex, pass by pass.
lit_simplexe <- function(proba) {
  n <- length(proba)
  if (n < 1L) return(proba)
  s <- 0
  for (i in seq_len(n)) s <- s + proba[i]
  shift <- (s - 1) / n
  for (i in seq_len(n)) proba[i] <- proba[i] - shift
  repeat {
    z <- 0L
    t <- 0
    for (i in seq_len(n)) {
      if (proba[i] <= 0) {
        proba[i] <- 0
        z <- z + 1L
      } else {
        t <- t + proba[i]
      }
    }
    inc <- (1 - t) / (n - z)
    for (i in seq_len(n)) if (proba[i] > 0) proba[i] <- proba[i] + inc
    negative <- FALSE
    for (i in seq_len(n)) if (proba[i] < 0) negative <- TRUE
    if (!negative) break
  }
  proba
}

# Weighted draw with replacement: descending heapsort, running sums, and one
# uniform number per draw compared with every running sum but the last.
lit_draw_omega <- function(proba, varsPerTree) {
  n <- length(proba)
  sorted <- lit_revsort(as.double(proba), 0:(n - 1L))
  cumProba <- sorted$a
  varOrder <- sorted$ib
  for (i in seq_len(n - 1L) + 1L) cumProba[i] <- cumProba[i - 1L] + cumProba[i]
  omega <- integer(varsPerTree)
  for (k in seq_len(varsPerTree)) {
    u <- runif(1)
    p <- n
    for (i in seq_len(n - 1L)) {
      if (u <= cumProba[i]) {
        p <- i
        break
      }
    }
    omega[k] <- varOrder[p]
  }
  list(omega = omega, cumProba = cumProba, varOrder = varOrder)
}
