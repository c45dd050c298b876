# A small tour of every .C() entry point and every user-facing function of
# quill on tiny data, meant to run under valgrind memcheck (make valgrind).
# Results are checked only loosely here (the test suite checks them); the
# point is that every code path reads and writes only memory it owns.
suppressPackageStartupMessages(library(quill))
C <- function(.entry, ...) .C(.entry, ..., PACKAGE = "quill")
ran <- character()
step <- function(label, expr) {
    message("-- ", label)
    force(expr)
    ran <<- c(ran, label)
    invisible(expr)
}

set.seed(42)
V <- 5L; n <- 24L; K <- 2L
y <- rep_len(1:2, n)
x <- matrix(rnorm(V * n), V, n)           # one column per sample
x[1, ] <- x[1, ] + 1.5 * y
x[3, ] <- round(x[3, ])                   # ties
dims <- c(V, n)

## ---- weights -----------------------------------------------------------
step("proba_init", C("proba_init", proba = double(V), varCount = V))
step("simplexe", C("simplexe", proba = c(1.5, 0.25, -0.75, 0, 2), varCount = V))
p <- C("simplexe", proba = runif(V), varCount = V)$proba
step("draw_omega", C("draw_omega", proba = p, varCount = V, omega = integer(7),
                     varsPerTree = 7L, cumProba = double(V), varOrder = integer(V)))
step("quill_draw_omega", C("quill_draw_omega", proba = p, varCount = V,
                           omega = integer(7), varsPerTree = 7L,
                           cumProba = double(V), varOrder = integer(V)))

## ---- presort, split search, tree growing --------------------------------
pre <- step("quill_test_makeA", C("quill_test_makeA", x = as.double(x), dims = dims,
                                  sortOrder = integer(n * V),
                                  valueRank = integer(n * V)))
w <- rep(1, n)
ct <- as.double(tabulate(y, K))
omega <- c(0L, 2L, 3L, 0L)
fbs <- function(name) C(name, sortOrder = pre$sortOrder, valueRank = pre$valueRank,
                        classLabel = y, varCount = V, classCount = K,
                        firstPos = 1L, lastPos = n, classTotal = ct, bestVar = 0L,
                        splitDecrease = 0, bestSplit = 0L, noSplit = 0L,
                        varsPerTree = length(omega), sampleWeight = w,
                        classTotalRight = double(K), classTotalLeft = double(K),
                        omega = omega)
split <- step("findbestsplit", fbs("findbestsplit"))
step("quill_test_findbestsplit", fbs("quill_test_findbestsplit"))
stopifnot(split$noSplit == 0L)
step("movedata", C("movedata", sortOrder = pre$sortOrder, moveScratch = integer(n),
                   varCount = V, sampleCount = n, firstPos = 1L, lastPos = n,
                   goesLeft = integer(n), nodeSamples = integer(n),
                   bestVar = split$bestVar, bestSplit = split$bestSplit,
                   leftEnd = 0L))
M <- 15L
bt <- function(name) C(name, sortOrder = pre$sortOrder, valueRank = pre$valueRank,
                       classLabel = y, varCount = V, sampleCount = n,
                       classCount = K, childNode = integer(2 * M),
                       splitVar = integer(M), splitLow = integer(M),
                       splitHigh = integer(M), giniDecrease = double(V),
                       nodeState = integer(M), nodeSpan = integer(M),
                       nodeFirstPos = integer(M), nodeClassTotal = double(M * K),
                       classTotal = ct, moveScratch = integer(n),
                       nodeCapacity = M, goesLeft = integer(n), minNodeSize = 1L,
                       nodeSamples = integer(n), varsPerTree = length(omega),
                       splitVarFlag = integer(V), terminalClass = integer(M),
                       nodeCount = 0L, sampleWeight = w,
                       classTotalRight = double(K), classTotalLeft = double(K),
                       inBagCount = n, omega = omega)
tree <- step("buildtree", bt("buildtree"))
step("quill_test_buildtree", bt("quill_test_buildtree"))
nodes <- tree$nodeCount
stopifnot(nodes >= 1L, nodes %% 2L == 1L)
step("quill_test_modA", C("quill_test_modA", sortOrder = pre$sortOrder, dims = dims,
                          inBag = rep_len(c(1L, 0L, 1L), n), inBagCount = 0L))

## ---- thresholds, prediction, errors ------------------------------------
xl <- step("quill_test_Xtranslate",
           C("quill_test_Xtranslate", x = as.double(x), varCount = V,
             nodeCapacity = M, sampleCount = n, splitVar = tree$splitVar,
             splitLow = tree$splitLow, splitHigh = tree$splitHigh,
             splitValue = double(M), nodeState = tree$nodeState,
             nodeCount = nodes))
pr <- step("quill_test_predictClassTree",
           C("quill_test_predictClassTree", xPredict = as.double(x),
             predictCount = n, rowLength = V, childNode = tree$childNode,
             nodeState = tree$nodeState, splitValue = xl$splitValue,
             splitVar = tree$splitVar, terminalClass = tree$terminalClass,
             treeClass = integer(n), terminalNode = integer(n)))
inBag <- rep_len(c(1L, 0L, 0L), n)
step("quill_test_oobTree", C("quill_test_oobTree", count = n, classLabel = y,
                             treeClass = pr$treeClass, inBag = inBag,
                             errorRate = double(3), treeIndex = 1L))
step("quill_test_oobTreeWeight", C("quill_test_oobTreeWeight", count = n,
                                   classLabel = y, treeClass = pr$treeClass,
                                   inBag = inBag, errorRate = double(3),
                                   treeIndex = 2L, classWeight = c(0.5, 0.5)))
for (ucw in 0:1) {
    step(paste0("quill_test_TestSetError/", ucw),
         C("quill_test_TestSetError", voteCounts = double(n * K),
           treeClass = pr$treeClass, classLabel = y, forestClass = integer(n),
           count = n, classCount = K, treeNumber = 1L, errorRate = 0,
           voteDivisor = c(1, 1), useClassWeight = ucw,
           classWeight = c(0.5, 0.5)))
    step(paste0("quill_test_inbagError/", ucw),
         C("quill_test_inbagError", count = n, classCount = K, classLabel = y,
           voteCounts = integer(n * K), errorRate = 0, forestClass = integer(n),
           voteDivisor = c(1, 1), treeClass = pr$treeClass, treeNumber = 1L,
           useClassWeight = ucw, classWeight = c(0.5, 0.5)))
}

## ---- matrix helpers -----------------------------------------------------
step("quill_test_matrixMatrix", C("quill_test_matrixMatrix", rowCount = 3L,
                                  colCount = 4L, rowOffset = integer(3),
                                  data = 1:12))
step("quill_test_matrixdoubleMatrix", C("quill_test_matrixdoubleMatrix",
                                        rowCount = 3L, colCount = 4L,
                                        rowOffset = integer(3), ddata = as.double(1:12)))
step("quill_test_fromV", C("quill_test_fromV", rowCount = 3L, colCount = 4L,
                           data = integer(12), row = 2L, col = 3L, value = 7L))
step("quill_test_fromVdouble", C("quill_test_fromVdouble", rowCount = 3L,
                                 colCount = 4L, ddata = double(12), row = 1L,
                                 col = 0L, dvalue = 2.5))
step("quill_test_matrixCopy", C("quill_test_matrixCopy", rowCount = 3L,
                                colCount = 4L, source = 1:12,
                                destination = integer(12)))
invisible(capture.output({
    step("quill_test_matrixPrint", C("quill_test_matrixPrint", rowCount = 2L,
                                     colCount = 3L, data = 1:6))
    step("quill_test_matrixdoublePrint", C("quill_test_matrixdoublePrint",
                                           rowCount = 2L, colCount = 3L,
                                           ddata = as.double(1:6) / 3))
}))
step("quill_test_zeroInt", C("quill_test_zeroInt", array = 1:5, count = 3L))
step("quill_test_zeroDouble", C("quill_test_zeroDouble", darray = as.double(1:5),
                                count = 5L))
packed <- step("quill_test_pack", C("quill_test_pack", n = 5L,
                                    bits = c(1L, 0L, 1L, 1L, 0L), result = 0L))
step("quill_test_unpack", C("quill_test_unpack", value = packed$result,
                            bits = integer(32)))

## ---- procedures ---------------------------------------------------------
iters <- 4L; trees <- 6L
agreg <- function(options) {
    keep <- if (options[3] != 0) trees else 1L
    C("classAgregTree", x = as.double(x), dims = dims, classLabel = y,
      classCount = K, options = as.integer(options), treeCount = trees,
      iterationCount = iters, stableIteration = 0L, varsPerTree = 3L,
      topCount = 2L, nodeCapacity = M, treeNodeCount = integer(trees),
      nodeState = integer(M * keep), splitVar = integer(M * keep),
      childNode = integer(2 * M * keep), terminalClass = integer(M * keep),
      splitValue = double(M * keep), treeBagCount = integer(n * trees),
      meanOobError = double(iters + 1), proba = double(V))
}
invisible(capture.output({
    step("classAgregTree/plain", agreg(c(0L, 0L, 0L, 0L)))
    step("classAgregTree/all-options", agreg(c(1L, 1L, 1L, 1L)))
    step("classAgregTree/check-period-2", agreg(c(2L, 0L, 1L, 0L)))
}))
learn <- function(topVarCount, useClassWeight, classCount = K) {
    nt <- 10L; Ke <- max(classCount, 2L)
    C("classLearn", x = as.double(x), dims = dims, classLabel = y,
      classCount = classCount, treeCount = trees, varsPerTree = 2L,
      topVarCount = topVarCount, classPrior = rep(1, Ke),
      voteDivisor = rep(1, Ke), trainVotes = integer(n * Ke), nodeCapacity = M,
      treeNodeCount = integer(trees), nodeState = integer(M),
      splitVar = integer(M), childNode = integer(2 * M),
      terminalClass = integer(M), splitValue = double(M),
      testX = as.double(x[, seq_len(nt)]), testLabel = y[seq_len(nt)],
      testCount = nt, testVotes = double(nt * Ke),
      testForestClass = integer(nt), trainForestClass = integer(n),
      testError = double(trees), trainError = double(trees),
      varScore = as.double(V:1), useClassWeight = useClassWeight,
      classWeight = rep(0.5, Ke))
}
step("classLearn/drawn-lists", learn(4L, 0L))
step("classLearn/fixed-list-weighted", learn(2L, 1L))

## ---- user-facing functions ---------------------------------------------
step("uniform_weights", uniform_weights(V))
step("project_simplex", project_simplex(c(2, -1, 0.5)))
step("draw_variables", draw_variables(p, 9L))
xs <- t(x); colnames(xs) <- paste0("g", seq_len(V))
fit <- step("learn_weights", learn_weights(xs, factor(y, labels = c("a", "b")),
                                           trees = 5, iterations = 4,
                                           verbose = FALSE))
df <- data.frame(xs, label = factor(y))
step("learn_weights/formula", learn_weights(label ~ ., data = df, trees = 4,
                                            iterations = 3, verbose = FALSE,
                                            keep_all_trees = TRUE,
                                            keep_bag_counts = TRUE))
curves <- step("learn_curves", learn_curves(xs, y, xs[1:8, ], y[1:8], fit,
                                            trees = 5))
# Methods of the result classes, where the package has them.
methods <- function(generic, obj)
    !is.null(utils::getS3method(generic, class(obj)[[1L]], optional = TRUE))
invisible(capture.output({
    for (obj in list(fit, curves)) {
        step(paste("print", class(obj)[[1L]]), print(obj))
        if (methods("summary", obj))
            step(paste("summary", class(obj)[[1L]]), print(summary(obj)))
    }
}))
grDevices::pdf(NULL)
for (obj in list(fit, curves))
    if (methods("plot", obj)) step(paste("plot", class(obj)[[1L]]), plot(obj))
invisible(grDevices::dev.off())

cat(sprintf("valgrind tour: %d steps ran\n", length(ran)))
