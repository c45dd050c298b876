/*
 * Declares C-linkage wrappers through which R test code can reach the internals with plain
 * vectors. R's .C() hands over bare pointers to vector data, so even a single count arrives as int
 * * and no length or dimension comes with an array. The wrappers return void, and results come
 * back through the same arguments. A caller must therefore allocate output and work vectors at
 * full size beforehand. The registration table takes each address and argument count from here, so
 * changing a parameter list also changes the number of arguments R must pass.
 */
#ifndef QUILL_TEST_ENTRIES_H
#define QUILL_TEST_ENTRIES_H

// Entries for the test suite only: a .C() face for each routine that takes
// views or values, with the drawing routines bracketed by R's random state
// so that tests can follow every draw in .Random.seed. Registered with the
// argument counts of these declarations.
#ifdef __cplusplus
extern "C" {
#endif

// Shape travels as separate counts because .C() passes a matrix as a flat vector without its dim
// attribute.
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
// No length is passed, so bits must already have room for everything the routine writes.
void quill_test_unpack(int *value, int *bits);
void quill_test_makeA(double *x, int *dims, int *sortOrder, int *valueRank);
void quill_test_presortColumn(double *x, int *sampleCount, int *order);
// Counter and key travel as double because R has no unsigned integer type: its int ends at
// 2147483647 and reserves the lowest value for NA, while a double holds whole numbers exactly up
// to 2^53.
void quill_test_philox(double *counter, double *key, double *block);
void quill_test_tree_stream(double *key, double *first, double *second, int *count,
    double *uniforms);
void quill_test_modA(int *sortOrder, int *dims, int *inBag, int *inBagCount);
void quill_test_findbestsplit(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
    int *classCount, int *firstPos, int *lastPos, double *classTotal, int *bestVar,
    double *splitDecrease, int *bestSplit, int *noSplit, int *varsPerTree,
    double *sampleWeight, double *classTotalRight, double *classTotalLeft, int *omega);
void quill_test_buildtree(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
    int *sampleCount, int *classCount, int *childNode, int *splitVar, int *splitLow,
    int *splitHigh, double *giniDecrease, int *nodeState, int *nodeSpan, int *nodeFirstPos,
    double *nodeClassTotal, double *classTotal, int *moveScratch, int *nodeCapacity,
    int *goesLeft, int *minNodeSize, int *nodeSamples, int *varsPerTree, int *splitVarFlag,
    int *terminalClass, int *nodeCount, double *sampleWeight, double *classTotalRight,
    double *classTotalLeft, int *inBagCount, int *omega);
// Takes the raw values x where quill_test_buildtree takes sortOrder and valueRank, so a test
// supplies no presorted order here.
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
// voteCounts is double here but int in quill_test_inbagError. .C() passes a vector's storage as it
// is, so the R side must set the matching type itself; the argument count cannot reveal a mix-up.
void quill_test_TestSetError(double *voteCounts, int *treeClass, int *classLabel,
    int *forestClass, int *count, int *classCount, int *treeNumber, double *errorRate,
    double *voteDivisor, int *useClassWeight, double *classWeight);
void quill_test_inbagError(int *count, int *classCount, int *classLabel, int *voteCounts,
    double *errorRate, int *forestClass, double *voteDivisor, int *treeClass, int *treeNumber,
    int *useClassWeight, double *classWeight);
// Has 47 parameters, and .C() accepts at most 65, which bounds how many more can be added.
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

#ifdef __cplusplus
}
#endif

#endif
