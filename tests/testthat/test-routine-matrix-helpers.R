test_that("owning views point one row pointer per row, colCount elements apart, at zeroed data", {
  shapes <- list(c(3L, 2L), c(1L, 5L), c(4L, 1L), c(2L, 0L))
  for (sh in shapes) {
    info <- paste(sh, collapse = "x")
    out <- call_routine("quill_test_matrixMatrix", list(
      rowCount = sh[1], colCount = sh[2], rowOffset = rep(-1L, sh[1]), data = rep(9L, prod(sh))))
    expect_identical(out$rowOffset, (seq_len(sh[1]) - 1L) * sh[2], info = info)
    expect_identical(out$data, integer(prod(sh)), info = info)
    outd <- call_routine("quill_test_matrixdoubleMatrix", list(
      rowCount = sh[1], colCount = sh[2], rowOffset = rep(-1L, sh[1]),
      data = rep(9.5, prod(sh))))
    expect_identical(outd$rowOffset, (seq_len(sh[1]) - 1L) * sh[2], info = info)
    expect_identical(outd$data, double(prod(sh)), info = info)
  }
})

test_that("a view over an R vector writes element (row, col) into that vector, row-major", {
  cases <- data.frame(rows = c(3L, 3L, 3L, 1L, 4L), cols = c(4L, 4L, 4L, 6L, 1L),
                      row = c(0L, 2L, 1L, 0L, 3L), col = c(0L, 3L, 2L, 5L, 0L))
  for (i in seq_len(nrow(cases))) {
    cs <- cases[i, ]
    len <- cs$rows * cs$cols
    want <- seq_len(len)
    want[cs$row * cs$cols + cs$col + 1L] <- 99L
    out <- call_routine("quill_test_fromV", list(
      rowCount = cs$rows, colCount = cs$cols, data = seq_len(len), row = cs$row, col = cs$col,
      value = 99L))
    expect_identical(out$data, want, info = paste("case", i))
    wantd <- as.double(seq_len(len))
    wantd[cs$row * cs$cols + cs$col + 1L] <- -0.5
    outd <- call_routine("quill_test_fromVdouble", list(
      rowCount = cs$rows, colCount = cs$cols, data = seq_len(len), row = cs$row, col = cs$col,
      value = -0.5))
    expect_identical(outd$data, wantd, info = paste("case", i))
  }
})

test_that("matrixCopy copies exactly rowCount x colCount ints and nothing after them", {
  for (sh in list(c(2L, 3L), c(1L, 1L), c(0L, 3L), c(3L, 0L))) {
    len <- prod(sh)
    src <- c(seq_len(len) * 11L, 5L, 6L)
    dst <- rep(-4L, len + 3L)
    out <- call_routine("quill_test_matrixCopy", list(
      rowCount = sh[1], colCount = sh[2], source = src, destination = dst))
    expect_identical(out$destination, c(src[seq_len(len)], rep(-4L, 3L)),
                     info = paste(sh, collapse = "x"))
    expect_identical(out$source, src)
  }
})

test_that("printing writes every element with its format and a blank, one newline per row", {
  int_cases <- list(
    list(r = 1L, c = 3L, v = c(1L, 22L, 333L), want = "    1    22   333 \n"),
    list(r = 2L, c = 2L, v = c(-5L, 123456L, 0L, 7L),
         want = "   -5 123456 \n    0     7 \n"),
    list(r = 0L, c = 3L, v = 0L, want = ""),
    list(r = 2L, c = 0L, v = 0L, want = "\n\n")
  )
  for (cs in int_cases) {
    got <- console_text(call_routine("quill_test_matrixPrint",
                                     list(rowCount = cs$r, colCount = cs$c, data = cs$v)))
    expect_identical(got, cs$want)
  }
  expect_identical(nchar(int_cases[[1]]$want), 19L) # 18 characters and the newline

  dbl_cases <- list(
    list(r = 1L, c = 2L, v = c(1.5, -0.25), want = "1.500000 -0.250000 \n"),
    list(r = 2L, c = 1L, v = c(pi, 12345.5), want = "3.141593 \n12345.500000 \n"),
    list(r = 0L, c = 2L, v = 0, want = ""),
    list(r = 1L, c = 0L, v = 0, want = "\n")
  )
  for (cs in dbl_cases) {
    got <- console_text(call_routine("quill_test_matrixdoublePrint",
                                     list(rowCount = cs$r, colCount = cs$c, data = cs$v)))
    expect_identical(got, cs$want)
  }
  # The literal expectations above agree with the printf formats themselves.
  v <- c(2.75, -1e-7, 100)
  got <- console_text(call_routine("quill_test_matrixdoublePrint",
                                   list(rowCount = 1L, colCount = 3L, data = v)))
  expect_identical(got, paste0(paste0(sprintf("%5f ", v), collapse = ""), "\n"))
})

test_that("zero-fills clear exactly count elements and leave all-zero bits", {
  for (count in c(0L, 1L, 4L, 6L)) {
    out <- call_routine("quill_test_zeroInt", list(array = 1:6, count = count))
    expect_identical(out$array, c(integer(count), tail(1:6, 6L - count)))
    dv <- c(-1.5, NaN, -0, 2, Inf, 3)
    outd <- call_routine("quill_test_zeroDouble", list(array = dv, count = count))
    cleared <- outd$array[seq_len(count)]
    expect_true(all(writeBin(cleared, raw()) == as.raw(0)), info = paste("count", count))
    expect_identical(tail(outd$array, 6L - count), tail(dv, 6L - count))
  }
})

test_that("pack adds element i shifted left by i bits, shifts taken modulo 32", {
  cases <- list(
    list(n = 3L, bits = c(1L, 0L, 1L), want = 5L),
    list(n = 3L, bits = c(1L, 1L, 1L, 1L), want = 7L),         # reads only n elements
    list(n = 2L, bits = c(3L, 1L), want = 5L),
    list(n = 0L, bits = c(1L, 1L), want = 0L),
    list(n = -3L, bits = c(1L, 1L), want = 0L),
    list(n = 31L, bits = rep(1L, 31), want = .Machine$integer.max),
    list(n = 32L, bits = c(rep(0L, 31), 1L), want = NA_integer_), # bit 31: INT_MIN
    list(n = 33L, bits = c(1L, rep(0L, 31), 1L), want = 2L),      # shift 32 acts as 0
    list(n = 34L, bits = c(rep(0L, 33), 1L), want = 2L)           # shift 33 acts as 1
  )
  for (cs in cases) {
    out <- call_routine("quill_test_pack", list(n = cs$n, bits = cs$bits, result = -9L))
    expect_identical(out$result, cs$want, info = paste("n =", cs$n))
  }
})

test_that("unpack writes binary digits from the least significant up to the highest set bit", {
  cases <- list(
    list(value = 6L, want = c(0L, 1L, 1L)),
    list(value = 5L, want = c(1L, 0L, 1L)),
    list(value = 1L, want = 1L),
    list(value = 0L, want = integer(0)),
    list(value = 256L, want = c(rep(0L, 8), 1L)),
    list(value = .Machine$integer.max, want = rep(1L, 31))
  )
  for (cs in cases) {
    bits <- rep(9L, 34)
    out <- call_routine("quill_test_unpack", list(value = cs$value, bits = bits))
    want <- bits
    want[seq_along(cs$want)] <- cs$want
    expect_identical(out$bits, want, info = paste("value", cs$value))
  }
})
