# Bad input handed straight to the .C() entry points. Each case must stop
# with an R error naming its cause, within a second, and the next valid call
# in the same session must still work. Outputs are always sized for sane
# counts, so a case the library failed to refuse cannot write past them.

rel_base <- rel_data(n = 24L, v = 4L, k = 2L, seed = 9L)

# Each case: a label, a regexp for the message and a function that edits a
# valid argument list.
rel_agreg_cases <- function() {
  d <- rel_base
  with_x <- function(f) function(a) { x <- matrix(a$x, 4); a$x <- as.double(f(x)); a }
  lab <- function(f) function(a) { a$classLabel <- as.integer(f(a$classLabel)); a }
  set_ <- function(name, value) function(a) { a[[name]] <- as.integer(value); a }
  data_ <- function(x, y, k) function(a) {
    b <- rel_agreg_args(x, y, k)
    b$dims <- as.integer(c(NROW(x), length(y)))
    b
  }
  list(
    list("NA in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[2, 3] <- NA; x })),
    list("NaN in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[1, 1] <- NaN; x })),
    list("Inf in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[4, 24] <- Inf; x })),
    list("-Inf in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[3, 7] <- -Inf; x })),
    list("label 0", "classLabel.*outside", lab(function(y) { y[5] <- 0L; y })),
    list("label above classCount", "classLabel.*outside", lab(function(y) { y[24] <- 3L; y })),
    list("negative label", "classLabel.*outside", lab(function(y) { y[1] <- -1L; y })),
    list("NA label", "classLabel.*outside|NAs in foreign", lab(function(y) { y[2] <- NA; y })),
    list("class without samples", "class 3 has no samples", function(a) { a$classCount <- 3L; a }),
    list("a single class", "class 2 has no samples|single class", function(a) { a$classCount <- 1L; a$classLabel[] <- 1L; a }),
    list("one sample", "at least 2 samples", data_(d$x[, 1, drop = FALSE], 1L, 1L)),
    list("two samples for two classes", "single sample|out of bag", data_(d$x[, 1:2], 1:2, 2L)),
    list("zero samples", "at least 2 samples", function(a) { a$x <- double(0); a$classLabel <- integer(0); a$dims <- c(4L, 0L); a }),
    list("zero variables", "variables", function(a) { a$x <- double(0); a$dims <- c(0L, 24L); a }),
    list("varsPerTree 0", "varsPerTree.*at least 1", set_("varsPerTree", 0L)),
    list("topCount above varCount", "topCount.*exceed", set_("topCount", 5L)),
    list("negative varCount", "varCount.*negative", function(a) { a$dims[1] <- -4L; a }),
    list("negative sampleCount", "sampleCount.*negative", function(a) { a$dims[2] <- -24L; a }),
    list("negative classCount", "classCount.*at least 1", set_("classCount", -2L)),
    list("negative treeCount", "treeCount.*negative", set_("treeCount", -1L)),
    list("negative iterationCount", "iterationCount.*negative", set_("iterationCount", -1L)),
    list("negative varsPerTree", "varsPerTree.*at least 1", set_("varsPerTree", -2L)),
    list("negative topCount", "topCount.*negative", set_("topCount", -1L)),
    list("negative nodeCapacity", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", -3L)),
    list("nodeCapacity 0", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 0L)),
    list("nodeCapacity 1", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 1L)),
    list("nodeCapacity 2", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 2L)),
    list("nodeCapacity even", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 14L)),
    list("every variable constant", "constant|two different values", with_x(function(x) { x[] <- 1; x })),
    list("NA count", "treeCount.*is NA|NAs in foreign", set_("treeCount", NA)),
    # read as on, these flags would size records the caller sized for off
    list("NA keepBagCounts flag", "options\\[2\\].*NA|NAs in foreign",
         function(a) { a$options[2] <- NA_integer_; a }),
    list("NA keepAllTrees flag", "options\\[3\\].*NA|NAs in foreign",
         function(a) { a$options[3] <- NA_integer_; a })
  )
}

rel_learn_cases <- function() {
  d <- rel_base
  with_x <- function(f) function(a) { x <- matrix(a$x, 4); a$x <- as.double(f(x)); a }
  lab <- function(f) function(a) { a$classLabel <- as.integer(f(a$classLabel)); a }
  set_ <- function(name, value) function(a) { a[[name]] <- value; a }
  weigh <- function(w) function(a) { a$useClassWeight <- 1L; a$classWeight <- w; a }
  list(
    list("NA in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[2, 3] <- NA; x })),
    list("NaN in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[1, 1] <- NaN; x })),
    list("Inf in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[4, 24] <- Inf; x })),
    list("-Inf in x", "non-finite|NA/NaN/Inf", with_x(function(x) { x[3, 7] <- -Inf; x })),
    list("label 0", "classLabel.*outside", lab(function(y) { y[5] <- 0L; y })),
    list("label above classCount", "classLabel.*outside", lab(function(y) { y[24] <- 3L; y })),
    list("negative label", "classLabel.*outside", lab(function(y) { y[1] <- -1L; y })),
    list("test label above classCount", "testLabel.*outside", function(a) { a$testLabel[3] <- 3L; a }),
    list("test label 0", "testLabel.*outside", function(a) { a$testLabel[1] <- 0L; a }),
    list("zero samples", "sample|two different values", function(a) { a$x <- double(0); a$classLabel <- integer(0); a$dims <- c(4L, 0L); a }),
    list("one sample", "sample|two different values", function(a) { a$x <- a$x[1:4]; a$classLabel <- 1L; a$dims <- c(4L, 1L); a }),
    list("zero variables", "variables", function(a) { a$x <- double(0); a$dims <- c(0L, 24L); a }),
    list("varsPerTree 0", "varsPerTree.*at least 1", set_("varsPerTree", 0L)),
    list("varsPerTree above varCount", "varsPerTree.*exceed", set_("varsPerTree", 5L)),
    list("topVarCount above varCount", "topVarCount.*exceed", set_("topVarCount", 5L)),
    list("negative varCount", "varCount.*negative", function(a) { a$dims[1] <- -4L; a }),
    list("negative sampleCount", "sampleCount.*negative", function(a) { a$dims[2] <- -24L; a }),
    list("negative classCount", "classCount.*at least 1", set_("classCount", -2L)),
    list("negative treeCount", "treeCount.*negative", set_("treeCount", -1L)),
    list("negative topVarCount", "topVarCount.*negative", set_("topVarCount", -1L)),
    list("negative testCount", "testCount.*negative", set_("testCount", -1L)),
    list("negative nodeCapacity", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", -3L)),
    list("nodeCapacity 0", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 0L)),
    list("nodeCapacity 1", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 1L)),
    list("nodeCapacity 2", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 2L)),
    list("nodeCapacity even", "nodeCapacity.*odd and at least 3", set_("nodeCapacity", 14L)),
    list("every variable constant", "constant|two different values", with_x(function(x) { x[] <- 1; x })),
    list("fixed list of constant variables", "constant|two different values",
         function(a) {
           x <- matrix(a$x, 4); x[1:2, ] <- 3; a$x <- as.double(x)
           a$varScore <- c(4, 3, 2, 1); a$varsPerTree <- 2L; a$topVarCount <- 2L; a
         }),
    list("class priors all 0", "classPrior", set_("classPrior", c(0, 0))),
    list("class priors 0 for every present class", "classPrior",
         function(a) rel_learn_args(rel_base$x, rel_base$y, 3L, xtest = rel_base$x[, 1:6],
                                    ytest = rel_base$y[1:6], classPrior = c(0, 0, 5))),
    list("negative class prior", "classPrior.*non-negative", set_("classPrior", c(-1, 1))),
    list("class priors all negative", "classPrior.*non-negative", set_("classPrior", c(-1, -2))),
    list("NaN class prior", "classPrior|NA/NaN/Inf in foreign", set_("classPrior", c(NaN, 1))),
    list("vote divisor 0", "voteDivisor.*positive", set_("voteDivisor", c(1, 0))),
    list("negative vote divisor", "voteDivisor.*positive", set_("voteDivisor", c(-2, 1))),
    list("NaN vote divisor", "voteDivisor.*positive|NA/NaN/Inf in foreign",
         set_("voteDivisor", c(1, NaN))),
    list("NA vote divisor", "voteDivisor.*positive|NA/NaN/Inf in foreign",
         set_("voteDivisor", c(NA, 1))),
    list("NA class weight", "classWeight.*finite|NA/NaN/Inf in foreign",
         weigh(c(NA, 1))),
    list("negative class weight", "classWeight.*non-negative", weigh(c(1, -1))),
    list("class weights all 0", "classWeight.*total weight of 0", weigh(c(0, 0))),
    list("class weights whose sum overflows", "classWeight.*total weight of inf",
         weigh(c(1e308, 1e308))),
    list("class weights 0 for every test class", "classWeight.*test samples.*0",
         function(a) { a <- weigh(c(1, 0))(a); a$testLabel[] <- 2L; a })
  )
}

test_that("classAgregTree refuses every bad input quickly and stays usable", {
  rel_skip_without("classAgregTree")
  d <- rel_base
  # NAOK = TRUE lets NA, NaN and Inf past R's own check, so the library's is tested too.
  for (case in rel_agreg_cases()) for (naok in c(FALSE, TRUE)) {
    a <- case[[3]](rel_agreg_args(d$x, d$y, d$k))
    set.seed(1)
    rel_expect_refused(call_routine("classAgregTree", a, naok), case[[2]],
                       paste0("classAgregTree, ", case[[1]], if (naok) " (NAOK)"),
                       after = rel_valid_agreg)
  }
})

test_that("classLearn refuses every bad input quickly and stays usable", {
  rel_skip_without("classLearn")
  d <- rel_base
  for (case in rel_learn_cases()) for (naok in c(FALSE, TRUE)) {
    a <- case[[3]](rel_learn_args(d$x, d$y, d$k, xtest = d$x[, 1:6], ytest = d$y[1:6]))
    set.seed(1)
    rel_expect_refused(call_routine("classLearn", a, naok), case[[2]],
                       paste0("classLearn, ", case[[1]], if (naok) " (NAOK)"),
                       after = rel_valid_learn)
  }
})

test_that("the weighting run draws more variables than there are, with replacement", {
  rel_skip_without("classAgregTree")
  d <- rel_base
  # Lists are drawn with replacement, so a list longer than the variables is a
  # list with repeats, not a fault; the R functions keep the user below it.
  a <- rel_agreg_args(d$x, d$y, d$k)
  a$varsPerTree <- 9L
  set.seed(2)
  r <- call_routine("classAgregTree", a)
  expect_equal(sum(r$proba), 1, tolerance = 1e-12)
  expect_true(all(r$proba >= 0))
})

test_that("what classLearn accepts that the weighting run refuses still works", {
  rel_skip_without("classLearn")
  d <- rel_base
  cases <- list(
    "a single class" = function(a) { a$classCount <- 1L; a$classLabel[] <- 1L; a$testLabel[] <- 1L; a },
    "a class without samples" = function(a) rel_learn_args(d$x, d$y, 3L, xtest = d$x[, 1:6],
                                                           ytest = d$y[1:6]),
    "no test samples" = function(a) { a$testCount <- 0L; a$testX <- double(0); a$testLabel <- integer(0); a },
    "treeCount 0" = function(a) { a$treeCount <- 0L; a },
    # weights that no error reads, and a divisor that only silences a class
    "unused class weights of NA" = function(a) { a$classWeight <- c(NA, -1); a },
    "an infinite vote divisor" = function(a) { a$voteDivisor <- c(1, Inf); a }
  )
  for (nm in names(cases)) {
    a <- cases[[nm]](rel_learn_args(d$x, d$y, d$k, xtest = d$x[, 1:6], ytest = d$y[1:6]))
    set.seed(4)
    r <- tryCatch(call_routine("classLearn", a), error = function(e) e)
    expect(!inherits(r, "error"), sprintf("%s: refused (%s)", nm,
                                          if (inherits(r, "error")) conditionMessage(r) else ""))
    if (!inherits(r, "error")) expect_identical(rel_learn_problems(a, r), character(), label = nm)
  }
})

test_that("the tree grower never writes a node above its capacity", {
  rel_skip_without("quill_test_buildtree")
  rel_skip_without("quill_test_makeA")
  set.seed(8)
  v <- 3L; n <- 30L
  x <- matrix(stats::rnorm(v * n), v, n)
  y <- rep_len(1:2, n)
  pre <- call_routine("quill_test_makeA", makeA_args(x))
  pad <- 8L
  for (m in c(0L, 1L, 2L, 3L, 4L, 6L, 7L)) {
    slots <- m + pad
    r <- call_routine("quill_test_buildtree", buildtree_args(
      sortOrder = pre$sortOrder, valueRank = pre$valueRank, classLabel = y, varCount = v,
      sampleCount = n, classCount = 2L, classTotal = c(15, 15), nodeCapacity = m,
      sampleWeight = rep(1, n), inBagCount = n, omega = 0:2, nodeSlots = slots,
      nodeFill = -5L))
    above <- seq_len(slots) > m
    for (nm in c("splitVar", "splitLow", "splitHigh", "nodeState", "nodeSpan",
                 "nodeFirstPos", "terminalClass"))
      expect(all(r[[nm]][above] == -5L),
             sprintf("capacity %d: %s written above the capacity", m, nm))
    expect(all(r$childNode[rep(above, each = 2)] == -5L),
           sprintf("capacity %d: childNode written above the capacity", m))
    expect(all(r$nodeClassTotal[rep(above, each = 2)] == -5),
           sprintf("capacity %d: nodeClassTotal written above the capacity", m))
    expect(r$nodeCount <= m && (r$nodeCount %% 2L == 1L || m == 0L),
           sprintf("capacity %d: nodeCount %d", m, r$nodeCount))
  }
})

test_that("classLearn refuses weighted samples that no variable separates, quickly", {
  rel_skip_without("classLearn")
  # Only class 1 carries weight and every variable just repeats the label,
  # so no split ever leaves weight on both sides. The call can tell from the
  # data; bounded attempts alone make the refusal grow with the sample count.
  n <- 20000L; v <- 10L
  y <- rep_len(1:2, n)
  a <- rel_learn_args(matrix(rep(y, each = v), v) + 0, y, 2L, xtest = matrix(0, v, 5),
                      ytest = rep(1L, 5), treeCount = 2L, varsPerTree = 2L, topVarCount = 5L,
                      classPrior = c(1, 0))
  set.seed(1)
  rel_expect_refused(call_routine("classLearn", a), "classPrior|weight|split",
                     "classLearn, no variable separates the weighted samples",
                     after = rel_valid_learn)
})

# Whether some variable in reach has a cut between two different values with
# more than 1e-5 of weight on either side: the root's admissible splits. NA
# when tied scores make the reach depend on the sort's order of ties.
rel_root_splittable <- function(a) {
  v <- a$dims[1]; n <- a$dims[2]
  if (v < 1 || n < 2) return(FALSE)
  x <- matrix(a$x, v, n); w <- a$classPrior[a$classLabel]
  reach <- if (a$topVarCount > a$varsPerTree) a$topVarCount else a$varsPerTree
  s <- sort(a$varScore, decreasing = TRUE)
  if (reach < v && s[reach] == s[reach + 1]) return(NA)
  total <- sum(w)
  for (j in order(-a$varScore)[seq_len(reach)]) {
    o <- order(x[j, ]); vals <- x[j, o]; left <- cumsum(w[o])
    k <- seq_len(n - 1)
    if (any(vals[k] < vals[k + 1] & pmin(left[k], total - left[k]) > 1e-5)) return(TRUE)
  }
  FALSE
}

test_that("classLearn refuses exactly the roots that no tree can split", {
  rel_skip_without("classLearn")
  checked <- 0L; wrong <- character()
  for (i in seq_len(2000)) {
    a <- rel_random_learn_case(i)
    # weights on either side of 1e-5 with a margin: one, two or four samples
    if (i %% 2 == 0) a$classPrior <- sample(c(0, 3e-6, 7e-6, 1), length(a$classPrior), TRUE)
    m <- tryCatch({ call_routine("classLearn", a); "ok" },
                  error = function(e) conditionMessage(e))
    cannot <- grepl("no tree can split|no tree could split", m)
    if (m != "ok" && !cannot) next  # refused for another cause
    sp <- rel_root_splittable(a)
    if (is.na(sp)) next
    checked <- checked + 1L
    if (cannot && sp) wrong <- c(wrong, sprintf("case %d refused a splittable root: %s", i, m))
    if (!cannot && !sp) wrong <- c(wrong, sprintf("case %d accepted a root that cannot split", i))
  }
  message(sprintf("classLearn root checks: %d cases compared", checked))
  expect_gt(checked, 500)
  expect_identical(head(wrong, 10), character())
})

# Runs `code` in a child R with a small address space, so that a call which
# is not refused can only fail there; returns its output. The time limit
# only ends a child that hangs: it is no bound on how long a refusal takes.
rel_child_output <- function(code, seconds = 600) {
  lib <- dirname(find.package("quill"))
  helpers <- c(routine_helper_files(), normalizePath(test_path("helper-reliability.R")))
  code <- paste0(".libPaths(c(", deparse(lib), ", .libPaths())); library(quill);",
                 paste0("source(", vapply(helpers, deparse, ""), ");", collapse = ""), code)
  rscript <- file.path(R.home("bin"), "Rscript")
  cmd <- paste("ulimit -v 3000000; timeout", seconds, shQuote(rscript), "-e", shQuote(code))
  suppressWarnings(system2("bash", c("-c", shQuote(cmd)), stdout = TRUE, stderr = TRUE))
}

test_that("counts whose products no R vector can hold are refused before allocating", {
  rel_skip_without("classAgregTree")
  rel_skip_without("classLearn")
  skip_if(!nzchar(Sys.which("bash")) || !nzchar(Sys.which("timeout")), "needs bash and timeout")
  skip_if(nzchar(Sys.getenv("QUILL_SANITIZER")), "the sanitizer's shadow memory needs the address space")
  # Such a call can only come with vectors too short for its counts, a fault
  # of the caller that the library cannot see in general; these products it
  # can, and a child R with little address space shows it refuses them before
  # it allocates anything of their size.
  run <- paste0(
    "m <- tryCatch({ call_routine(entry, a); 'not refused' },",
    "              error = function(e) conditionMessage(e));",
    "cat('MESSAGE:', m, '\\n')")
  cases <- list(
    list("classLearn, 2 x nodeCapacity", "nodeCapacity",
         "d <- rel_data(24L, 4L, 2L); a <- rel_learn_args(d$x, d$y, 2L, nodeCapacity = 15L);
          a$nodeCapacity <- as.integer(2^30 + 1); entry <- 'classLearn';"),
    list("classAgregTree, 2 x nodeCapacity x treeCount of kept trees", "nodeCapacity|treeCount|tree record",
         "d <- rel_data(24L, 4L, 2L); a <- rel_agreg_args(d$x, d$y, 2L, treeCount = 4L, nodeCapacity = 15L);
          a$nodeCapacity <- as.integer(2^29 + 1); entry <- 'classAgregTree';"),
    list("classAgregTree, sampleCount x treeCount of kept bag counts", "treeCount|bag",
         "d <- rel_data(24L, 4L, 2L); a <- rel_agreg_args(d$x, d$y, 2L, treeCount = 1L, nodeCapacity = 15L,
            options = c(0L, 1L, 0L, 0L));
          a$treeCount <- as.integer(2^27); a$treeNodeCount <- integer(2^27); entry <- 'classAgregTree';"),
    list("classLearn, testCount x classCount", "testCount",
         "d <- rel_data(24L, 4L, 2L); a <- rel_learn_args(d$x, d$y, 2L, nodeCapacity = 15L);
          a$testCount <- as.integer(2^30 + 1); entry <- 'classLearn';"),
    list("classAgregTree, varCount x sampleCount", "varCount|sampleCount|dims",
         "d <- rel_data(24L, 4L, 2L); a <- rel_agreg_args(d$x, d$y, 2L);
          a$dims <- c(70000L, 70000L); entry <- 'classAgregTree';")
  )
  for (case in cases) {
    out <- rel_child_output(paste(case[[3]], run))
    msg <- sub("^MESSAGE: ", "", grep("^MESSAGE:", out, value = TRUE))
    expect(length(msg) == 1 && grepl(case[[2]], msg),
           sprintf("%s: %s", case[[1]],
                   if (length(msg)) msg else paste("no answer:", paste(utils::tail(out, 2), collapse = " | "))))
  }
})
