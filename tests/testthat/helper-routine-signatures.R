# The .C() routines that the tests call, declared as the C headers declare
# them (inst/include/quill.h, src/faces/package_entries.h and
# src/faces/testing/test_entries.h). This is the one place that holds each
# routine's arguments: their names, their order and the storage type each
# pointer reads. The registration does not check types, so a double handed
# to an int pointer would be read as garbage; test-routine-signatures.R
# holds this table to the headers and to the registered argument counts.

routine_declarations <- "
void proba_init(double *proba, int *varCount);
void simplexe(double *proba, int *varCount);
void draw_omega(double *proba, int *varCount, int *omega, int *varsPerTree, double *cumProba,
    int *varOrder);
void findbestsplit(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
    int *classCount, int *firstPos, int *lastPos, double *classTotal, int *bestVar,
    double *splitDecrease, int *bestSplit, int *noSplit, int *varsPerTree,
    double *sampleWeight, double *classTotalRight, double *classTotalLeft, int *omega);
void buildtree(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
    int *sampleCount, int *classCount, int *childNode, int *splitVar, int *splitLow,
    int *splitHigh, double *giniDecrease, int *nodeState, int *nodeSpan, int *nodeFirstPos,
    double *nodeClassTotal, double *classTotal, int *moveScratch, int *nodeCapacity,
    int *goesLeft, int *minNodeSize, int *nodeSamples, int *varsPerTree, int *splitVarFlag,
    int *terminalClass, int *nodeCount, double *sampleWeight, double *classTotalRight,
    double *classTotalLeft, int *inBagCount, int *omega);
void movedata(int *sortOrder, int *moveScratch, int *varCount, int *sampleCount,
    int *firstPos, int *lastPos, int *goesLeft, int *nodeSamples, int *bestVar,
    int *bestSplit, int *leftEnd);
void classAgregTree(double *x, int *dims, int *classLabel, int *classCount, int *options,
    int *treeCount, int *iterationCount, int *stableIteration, int *varsPerTree,
    int *topCount, int *nodeCapacity, int *treeNodeCount, int *nodeState, int *splitVar,
    int *childNode, int *terminalClass, double *splitValue, int *treeBagCount,
    double *meanOobError, double *proba);
void classLearn(double *x, int *dims, int *classLabel, int *classCount, int *treeCount,
    int *varsPerTree, int *topVarCount, double *classPrior, double *voteDivisor,
    int *trainVotes, int *nodeCapacity, int *treeNodeCount, int *nodeState, int *splitVar,
    int *childNode, int *terminalClass, double *splitValue, double *testX, int *testLabel,
    int *testCount, double *testVotes, int *testForestClass, int *trainForestClass,
    double *testError, double *trainError, double *varScore, int *useClassWeight,
    double *classWeight);
void quill_test_matrixMatrix(int *rowCount, int *colCount, int *rowOffset, int *data);
void quill_test_matrixdoubleMatrix(int *rowCount, int *colCount, int *rowOffset, double *data);
void quill_test_fromV(int *rowCount, int *colCount, int *data, int *row, int *col, int *value);
void quill_test_fromVdouble(int *rowCount, int *colCount, double *data, int *row, int *col,
    double *value);
void quill_test_matrixCopy(int *rowCount, int *colCount, int *source, int *destination);
void quill_test_matrixPrint(int *rowCount, int *colCount, int *data);
void quill_test_matrixdoublePrint(int *rowCount, int *colCount, double *data);
void quill_test_zeroInt(int *array, int *count);
void quill_test_zeroDouble(double *array, int *count);
void quill_test_pack(int *n, int *bits, int *result);
void quill_test_unpack(int *value, int *bits);
void quill_test_makeA(double *x, int *dims, int *sortOrder, int *valueRank);
void quill_test_presortColumn(double *x, int *sampleCount, int *order);
void quill_test_philox(double *counter, double *key, double *block);
void quill_test_tree_stream(double *key, double *first, double *second, int *count,
    double *uniforms);
void quill_test_modA(int *sortOrder, int *dims, int *inBag, int *inBagCount);
void quill_test_growPacked(double *x, int *dims, int *classLabel, int *classCount,
    double *sampleWeight, int *inBag, double *classTotal, int *omega, int *varsPerTree,
    int *nodeCapacity, int *minNodeSize, int *nodeState, int *splitVar, int *childNode,
    int *terminalClass, int *missingLeft, int *splitLow, int *splitHigh, double *giniDecrease,
    int *splitVarFlag, int *nodeCount);
void quill_test_Xtranslate(double *x, int *varCount, int *nodeCapacity, int *sampleCount,
    int *splitVar, int *splitLow, int *splitHigh, double *splitValue, int *nodeState,
    int *nodeCount);
void quill_test_predictClassTree(double *xPredict, int *predictCount, int *rowLength,
    int *childNode, int *nodeState, double *splitValue, int *splitVar, int *terminalClass,
    int *treeClass, int *terminalNode);
void quill_test_oobTree(int *count, int *classLabel, int *treeClass, int *inBag,
    double *errorRate, int *treeIndex);
void quill_test_oobTreeWeight(int *count, int *classLabel, int *treeClass, int *inBag,
    double *errorRate, int *treeIndex, double *classWeight);
void quill_test_TestSetError(double *voteCounts, int *treeClass, int *classLabel,
    int *forestClass, int *count, int *classCount, int *treeNumber, double *errorRate,
    double *voteDivisor, int *useClassWeight, double *classWeight);
void quill_test_inbagError(int *count, int *classCount, int *classLabel, int *voteCounts,
    double *errorRate, int *forestClass, double *voteDivisor, int *treeClass, int *treeNumber,
    int *useClassWeight, double *classWeight);
void quill_test_classForest(double *x, int *dims, int *classLabel, int *classCount,
    int *options, int *treeCount, int *varsPerTree, double *classFrequency, int *nodeCapacity,
    int *treeNodeCount, int *nodeState, int *splitVar, int *childNode, int *terminalClass,
    double *splitValue, double *treeError, int *treeBagCount, double *giniDecrease,
    double *classTotalLeft, double *classTotalRight, double *nodeClassTotal,
    double *classTotal, double *sampleWeight, int *splitHigh, int *splitLow, int *nodeSpan,
    int *nodeFirstPos, int *inBag, int *terminalNode, int *moveScratch, int *nodeSamples,
    int *splitVarFlag, int *treeClass, int *classSize, int *goesLeft, int *sortOrder,
    int *bagSortOrder, int *valueRank, double *proba, int *omega, double *gradient,
    int *iteration, double *meanOobError, double *cumProba, int *varOrder, int *bagCount,
    double *classWeight);
"

# Entries that take another routine's arguments: the draw bracketed by R's
# random state, and the test faces of the split search and the grower.
routine_aliases <- c(quill_draw_omega = "draw_omega",
                     quill_test_findbestsplit = "findbestsplit",
                     quill_test_buildtree = "buildtree")

# C declarations -> one character vector per function, the C type of each
# parameter named after it ("int *", "double *", or whatever else is written).
parse_declarations <- function(text) {
  text <- gsub("/\\*.*?\\*/|//[^\n]*", "", text, perl = TRUE)
  decl <- regmatches(text, gregexpr("void\\s+\\w+\\s*\\([^)]*\\)", text, perl = TRUE))[[1]]
  decl <- gsub("\\s+", " ", decl)
  params <- strsplit(sub("^[^(]*\\(([^)]*)\\)$", "\\1", decl), ",")
  out <- lapply(params, function(p) {
    p <- trimws(p)
    stats::setNames(trimws(sub("\\w+$", "", p)), sub("^.*[ *]", "", p))
  })
  stats::setNames(out, sub("^void\\s+(\\w+).*$", "\\1", decl, perl = TRUE))
}

routine_signatures <- local({
  storage <- c("int *" = "integer", "double *" = "double")
  own <- lapply(parse_declarations(routine_declarations), function(types) {
    stopifnot(all(types %in% names(storage)))
    stats::setNames(unname(storage[types]), names(types))
  })
  c(own, lapply(routine_aliases, function(routine) own[[routine]]))
})
