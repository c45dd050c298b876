# The library's own exported pieces, wrapped with the same signatures as
# lit_ops, so that a procedure can be composed from them in R. Every argument
# goes to .C() with its exact storage type (a double where an int pointer is
# expected would be read as garbage), hence the explicit coercions.

lit_lib_call <- function(name, args, types) {
  for (nm in names(types)) storage.mode(args[[nm]]) <- types[[nm]]
  do.call(.C, c(list(name), args, list(PACKAGE = "quill", NAOK = TRUE)))
}

lit_findbestsplit_types <- c(
  sortOrder = "integer", valueRank = "integer", classLabel = "integer",
  varCount = "integer", classCount = "integer", firstPos = "integer",
  lastPos = "integer", classTotal = "double", bestVar = "integer",
  splitDecrease = "double", bestSplit = "integer", noSplit = "integer",
  varsPerTree = "integer", sampleWeight = "double",
  classTotalRight = "double", classTotalLeft = "double", omega = "integer")

lit_buildtree_types <- c(
  sortOrder = "integer", valueRank = "integer", classLabel = "integer",
  varCount = "integer", sampleCount = "integer", classCount = "integer",
  childNode = "integer", splitVar = "integer", splitLow = "integer",
  splitHigh = "integer", giniDecrease = "double", nodeState = "integer",
  nodeSpan = "integer", nodeFirstPos = "integer", nodeClassTotal = "double",
  classTotal = "double", moveScratch = "integer", nodeCapacity = "integer",
  goesLeft = "integer", minNodeSize = "integer", nodeSamples = "integer",
  varsPerTree = "integer", splitVarFlag = "integer",
  terminalClass = "integer", nodeCount = "integer", sampleWeight = "double",
  classTotalRight = "double", classTotalLeft = "double",
  inBagCount = "integer", omega = "integer")

# a function: the names live in helper-reference-procedures.R, sourced later
lit_classForest_types <- function() {
  doubles <- c("x", "classFrequency", "splitValue", "treeError",
               "giniDecrease", "classTotalLeft", "classTotalRight",
               "nodeClassTotal", "classTotal", "sampleWeight", "proba",
               "gradient", "meanOobError", "cumProba", "classWeight")
  types <- rep("integer", length(lit_classForest_names))
  names(types) <- lit_classForest_names
  types[doubles] <- "double"
  types
}

lit_classAgregTree_types <- c(
  x = "double", dims = "integer", classLabel = "integer",
  classCount = "integer", options = "integer", treeCount = "integer",
  iterationCount = "integer", stableIteration = "integer",
  varsPerTree = "integer", topCount = "integer", nodeCapacity = "integer",
  treeNodeCount = "integer", nodeState = "integer", splitVar = "integer",
  childNode = "integer", terminalClass = "integer", splitValue = "double",
  treeBagCount = "integer", meanOobError = "double", proba = "double")

lit_classLearn_types <- c(
  x = "double", dims = "integer", classLabel = "integer",
  classCount = "integer", treeCount = "integer", varsPerTree = "integer",
  topVarCount = "integer", classPrior = "double", voteDivisor = "double",
  trainVotes = "integer", nodeCapacity = "integer", treeNodeCount = "integer",
  nodeState = "integer", splitVar = "integer", childNode = "integer",
  terminalClass = "integer", splitValue = "double", testX = "double",
  testLabel = "integer", testCount = "integer", testVotes = "double",
  testForestClass = "integer", trainForestClass = "integer",
  testError = "double", trainError = "double", varScore = "double",
  useClassWeight = "integer", classWeight = "double")

lit_lib_findbestsplit <- function(args) lit_lib_call("quill_test_findbestsplit", args, lit_findbestsplit_types)
lit_lib_buildtree <- function(args) lit_lib_call("quill_test_buildtree", args, lit_buildtree_types)
lit_lib_classForest <- function(args) lit_lib_call("quill_test_classForest", args, lit_classForest_types())
lit_lib_classAgregTree <- function(args) lit_lib_call("classAgregTree", args, lit_classAgregTree_types)
lit_lib_classLearn <- function(args) lit_lib_call("classLearn", args, lit_classLearn_types)

lit_lib_ops <- list(
  makeA = function(x, V, n, valueRank) {
    r <- .C("quill_test_makeA", as.double(x), as.integer(c(V, n)),
            sortOrder = integer(n * V), valueRank = as.integer(valueRank),
            PACKAGE = "quill", NAOK = TRUE)
    list(sortOrder = r$sortOrder, valueRank = r$valueRank)
  },
  matrixCopy = function(rowCount, colCount, source, destination)
    .C("quill_test_matrixCopy", as.integer(rowCount), as.integer(colCount),
       as.integer(source), destination = as.integer(destination),
       PACKAGE = "quill", NAOK = TRUE)$destination,
  modA = function(sortOrder, V, n, inBag) {
    r <- .C("quill_test_modA", sortOrder = as.integer(sortOrder),
            as.integer(c(V, n)), as.integer(inBag), inBagCount = 0L,
            PACKAGE = "quill", NAOK = TRUE)
    list(sortOrder = r$sortOrder, inBagCount = r$inBagCount)
  },
  draw_omega = function(proba, V, omega, varsPerTree, cumProba, varOrder) {
    r <- .C("quill_draw_omega", as.double(proba), as.integer(V),
            omega = as.integer(omega), as.integer(varsPerTree),
            cumProba = as.double(cumProba), varOrder = as.integer(varOrder),
            PACKAGE = "quill", NAOK = TRUE)
    list(omega = r$omega, cumProba = r$cumProba, varOrder = r$varOrder)
  },
  buildtree = lit_lib_buildtree,
  Xtranslate = function(x, V, M, n, splitVar, splitLow, splitHigh, splitValue,
                        nodeState, nodeCount)
    .C("quill_test_Xtranslate", as.double(x), as.integer(V), as.integer(M),
       as.integer(n), as.integer(splitVar), as.integer(splitLow),
       as.integer(splitHigh), splitValue = as.double(splitValue),
       as.integer(nodeState), as.integer(nodeCount),
       PACKAGE = "quill", NAOK = TRUE)$splitValue,
  predictClassTree = function(xPredict, count, rowLength, childNode, nodeState,
                              splitValue, splitVar, terminalClass) {
    r <- .C("quill_test_predictClassTree", as.double(xPredict),
            as.integer(count), as.integer(rowLength), as.integer(childNode),
            as.integer(nodeState), as.double(splitValue), as.integer(splitVar),
            as.integer(terminalClass), treeClass = rep(-9L, count),
            terminalNode = rep(-9L, count), PACKAGE = "quill", NAOK = TRUE)
    list(treeClass = r$treeClass, terminalNode = r$terminalNode)
  },
  oobTree = function(count, classLabel, treeClass, inBag, errorRate, treeIndex)
    .C("quill_test_oobTree", as.integer(count), as.integer(classLabel),
       as.integer(treeClass), as.integer(inBag),
       errorRate = as.double(errorRate), as.integer(treeIndex),
       PACKAGE = "quill", NAOK = TRUE)$errorRate,
  oobTreeWeight = function(count, classLabel, treeClass, inBag, errorRate,
                           treeIndex, classWeight)
    .C("quill_test_oobTreeWeight", as.integer(count), as.integer(classLabel),
       as.integer(treeClass), as.integer(inBag),
       errorRate = as.double(errorRate), as.integer(treeIndex),
       as.double(classWeight), PACKAGE = "quill", NAOK = TRUE)$errorRate,
  TestSetError = function(voteCounts, treeClass, classLabel, forestClass,
                          count, classCount, treeNumber, errorRate,
                          voteDivisor, useClassWeight, classWeight) {
    r <- .C("quill_test_TestSetError", voteCounts = as.double(voteCounts),
            as.integer(treeClass), as.integer(classLabel),
            forestClass = as.integer(forestClass), as.integer(count),
            as.integer(classCount), as.integer(treeNumber),
            errorRate = as.double(errorRate), as.double(voteDivisor),
            as.integer(useClassWeight), as.double(classWeight),
            PACKAGE = "quill", NAOK = TRUE)
    list(voteCounts = r$voteCounts, forestClass = r$forestClass,
         errorRate = r$errorRate)
  },
  inbagError = function(count, classCount, classLabel, voteCounts, errorRate,
                        forestClass, voteDivisor, treeClass, treeNumber,
                        useClassWeight, classWeight) {
    r <- .C("quill_test_inbagError", as.integer(count), as.integer(classCount),
            as.integer(classLabel), voteCounts = as.integer(voteCounts),
            errorRate = as.double(errorRate),
            forestClass = as.integer(forestClass), as.double(voteDivisor),
            as.integer(treeClass), as.integer(treeNumber),
            as.integer(useClassWeight), as.double(classWeight),
            PACKAGE = "quill", NAOK = TRUE)
    list(voteCounts = r$voteCounts, forestClass = r$forestClass,
         errorRate = r$errorRate)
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
