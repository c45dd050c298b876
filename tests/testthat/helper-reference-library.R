# The library's own exported pieces, wrapped with the same signatures as
# lit_ops, so that a procedure can be composed from them in R.

lit_lib_findbestsplit <- function(args) call_routine("quill_test_findbestsplit", args)
lit_lib_buildtree <- function(args) call_routine("quill_test_buildtree", args)
lit_lib_classForest <- function(args) call_routine("quill_test_classForest", args)
lit_lib_classAgregTree <- function(args) call_routine("classAgregTree", args)
lit_lib_classLearn <- function(args) call_routine("classLearn", args)

# Where the reference's formals are the routine's own arguments, the wrapper
# hands them over as they stand.
lit_lib_ops <- list(
  makeA = function(x, V, n, valueRank) {
    r <- call_routine("quill_test_makeA", makeA_args(x, dims = c(V, n), valueRank = valueRank))
    r[c("sortOrder", "valueRank")]
  },
  matrixCopy = function(rowCount, colCount, source, destination) {
    call_routine_here("quill_test_matrixCopy")$destination
  },
  modA = function(sortOrder, V, n, inBag) {
    r <- call_routine("quill_test_modA",
                      modA_args(sortOrder, dims = c(V, n), inBag = inBag, inBagCount = 0L))
    r[c("sortOrder", "inBagCount")]
  },
  draw_omega = function(proba, V, omega, varsPerTree, cumProba, varOrder) {
    r <- call_routine("quill_draw_omega",
                      draw_omega_args(proba, varCount = V, omega = omega,
                                      varsPerTree = varsPerTree, cumProba = cumProba,
                                      varOrder = varOrder))
    r[c("omega", "cumProba", "varOrder")]
  },
  buildtree = lit_lib_buildtree,
  Xtranslate = function(x, V, M, n, splitVar, splitLow, splitHigh, splitValue,
                        nodeState, nodeCount) {
    call_routine("quill_test_Xtranslate",
                 Xtranslate_args(x, varCount = V, nodeCapacity = M, sampleCount = n,
                                 splitVar = splitVar, splitLow = splitLow,
                                 splitHigh = splitHigh, splitValue = splitValue,
                                 nodeState = nodeState, nodeCount = nodeCount))$splitValue
  },
  predictClassTree = function(xPredict, count, rowLength, childNode, nodeState,
                              splitValue, splitVar, terminalClass) {
    predictCount <- count
    treeClass <- terminalNode <- rep(-9L, count) # what the routine writes shows
    call_routine_here("quill_test_predictClassTree")[c("treeClass", "terminalNode")]
  },
  oobTree = function(count, classLabel, treeClass, inBag, errorRate, treeIndex) {
    call_routine_here("quill_test_oobTree")$errorRate
  },
  oobTreeWeight = function(count, classLabel, treeClass, inBag, errorRate,
                           treeIndex, classWeight) {
    call_routine_here("quill_test_oobTreeWeight")$errorRate
  },
  TestSetError = function(voteCounts, treeClass, classLabel, forestClass,
                          count, classCount, treeNumber, errorRate,
                          voteDivisor, useClassWeight, classWeight) {
    call_routine_here("quill_test_TestSetError")[c("voteCounts", "forestClass", "errorRate")]
  },
  inbagError = function(count, classCount, classLabel, voteCounts, errorRate,
                        forestClass, voteDivisor, treeClass, treeNumber,
                        useClassWeight, classWeight) {
    call_routine_here("quill_test_inbagError")[c("voteCounts", "forestClass", "errorRate")]
  }
)

# Names of the arguments whose values differ between two argument lists (the
# message of a failing comparison names them, with the seed of the case).
lit_differing <- function(a, b) {
  nm <- union(names(a), names(b))
  nm[!vapply(nm, function(k) identical(unname(a[[k]]), unname(b[[k]])), logical(1))]
}

# Runs f() after set.seed(seed); returns its value and the seed it leaves.
lit_seeded <- function(seed, f) {
  set.seed(seed)
  value <- f()
  list(value = value, seed = .Random.seed)
}

lit_quill_loaded <- function() {
  ok <- tryCatch(is.loaded("quill_test_buildtree", PACKAGE = "quill", NAOK = TRUE),
                 error = function(e) FALSE)
  isTRUE(ok)
}

# One expectation per case: the whole result (and the seed it leaves), with
# the names of the differing parts in the message.
lit_expect_same <- function(got, expected, info) {
  testthat::expect_identical(
    got, expected,
    info = paste(info, "differs in:", paste(lit_differing(got, expected), collapse = " ")))
}

# Every vector classForest gets is compared, its work space included: with
# no tree to grow it must leave the draw's and the grower's work untouched.
lit_forest_result <- function(r) r
