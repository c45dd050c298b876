// Entries for the test suite only: they give R a .C() face to the routines
// that take views or values, and bracket the drawing routines with R's
// random state so that tests can follow every draw in .Random.seed.
#include <R_ext/Memory.h>
#include <R_ext/Random.h>
#include "quill.h"
#include "core/common/philox.h"
#include "core/common/tree_streams.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/tree/presort.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_random.h"
#include "faces/testing/test_entries.h"

extern "C" {

// Shows R the layout of a new matrix: where each row starts, as a distance from the start of the
// data, and what the cells hold before anything is written to them. The row pointers themselves
// would mean nothing to R.
void quill_test_matrixMatrix(int *rowCount, int *colCount, int *rowOffset, int *data)
{
    matrix *m = matrixMatrix(*rowCount, *colCount);
    for (int i = 0; i < *rowCount; i++)
        rowOffset[i] = static_cast<int>(m->rowPtr[i] - m->data);
    // The cell count is formed in long, since the product of two ints could overflow.
    for (long i = 0; i < static_cast<long>(*rowCount) * *colCount; i++)
        data[i] = m->data[i];
}

// The same look at the layout as for the int matrix, with cells of type double; the offsets still
// count cells, not bytes.
void quill_test_matrixdoubleMatrix(int *rowCount, int *colCount, int *rowOffset, double *data)
{
    matrixdouble *m = matrixdoubleMatrix(*rowCount, *colCount);
    for (int i = 0; i < *rowCount; i++)
        rowOffset[i] = static_cast<int>(m->rowPtr[i] - m->data);
    for (long i = 0; i < static_cast<long>(*rowCount) * *colCount; i++)
        data[i] = m->data[i];
}

// Writes one cell through the view, at a 0-based row and column. R sees the change only if the
// view points into data and not into a copy, and the position that changed shows how the view lays
// out its rows.
void quill_test_fromV(int *rowCount, int *colCount, int *data, int *row, int *col, int *value)
{
    matrixMatrixfromV(*rowCount, *colCount, data)->rowPtr[*row][*col] = *value;
}

void quill_test_fromVdouble(int *rowCount, int *colCount, double *data, int *row, int *col,
                            double *value)
{
    matrixdoubleMatrixfromV(*rowCount, *colCount, data)->rowPtr[*row][*col] = *value;
}

// The entry takes the source first, while matrixCopy takes the destination first; keep the swap
// when changing either. Both views have the same shape, so the two arrays must each hold rowCount
// * colCount ints.
void quill_test_matrixCopy(int *rowCount, int *colCount, int *source, int *destination)
{
    matrixCopy(matrixMatrixfromV(*rowCount, *colCount, destination),
               matrixMatrixfromV(*rowCount, *colCount, source));
}

void quill_test_matrixPrint(int *rowCount, int *colCount, int *data)
{
    matrixPrint(matrixMatrixfromV(*rowCount, *colCount, data));
}

void quill_test_matrixdoublePrint(int *rowCount, int *colCount, double *data)
{
    matrixdoublePrint(matrixdoubleMatrixfromV(*rowCount, *colCount, data));
}

// R's .C() passes every argument as a pointer, so a scalar such as count arrives as a vector of
// length one and is read through it, while the array is changed in place.
void quill_test_zeroInt(int *array, int *count) { zeroInt(array, *count); }
void quill_test_zeroDouble(double *array, int *count) { zeroDouble(array, *count); }
// A routine called by .C() must return void, so the value of pack goes back through result.
void quill_test_pack(int *n, int *bits, int *result) { *result = pack(*n, bits); }
// bits is allocated by the caller and must have room for every element that unpack writes.
void quill_test_unpack(int *value, int *bits) { unpack(*value, bits); }

// dims holds the variables first and the samples second, the reverse of quill_test_growPacked. The
// three views share one shape, a row per sample and a column per variable, so sortOrder and
// valueRank need as many cells as x.
void quill_test_makeA(double *x, int *dims, int *sortOrder, int *valueRank)
{
    int varCount = dims[0], sampleCount = dims[1];
    makeA(matrixdoubleMatrixfromV(sampleCount, varCount, x),
          matrixMatrixfromV(sampleCount, varCount, sortOrder),
          matrixMatrixfromV(sampleCount, varCount, valueRank));
}

// The procedures' presort of one column (the fast sort where values are
// distinct, R's quicksort otherwise).
void quill_test_presortColumn(double *x, int *sampleCount, int *order)
{
    int n = *sampleCount;
    // The work space comes from R_alloc, which R frees by itself when the .C() call ends, also
    // when an error leaves it early. The pairs take 2n places against n for the doubles and the
    // ints: 2000 for a column of 1000 samples.
    quill::PresortWork work = {reinterpret_cast<double *>(R_alloc(n, sizeof(double))),
                               reinterpret_cast<int *>(R_alloc(n, sizeof(int))),
                               reinterpret_cast<quill::SortPair *>(
                                   R_alloc(2 * static_cast<long>(n), sizeof(quill::SortPair)))};
    quill::presortColumn(x, n, order, work);
}

// One Philox4x32-10 block; words are passed as doubles 0..2^32 - 1.
void quill_test_philox(double *counter, double *key, double *block)
{
    // Doubles carry the words because R's integers are signed and stop at 2147483647, while a
    // double holds every 32-bit word exactly. The casts need values within the unsigned 32-bit
    // range; a fraction would be cut off.
    quill::PhiloxBlock c;
    for (int i = 0; i < 4; i++)
        c.word[i] = static_cast<std::uint32_t>(counter[i]);
    quill::PhiloxBlock out = quill::philox4x32(c, static_cast<std::uint32_t>(key[0]),
                                               static_cast<std::uint32_t>(key[1]));
    // Widening an unsigned 32-bit word to double loses nothing, so tests can compare the words for
    // equality.
    for (int i = 0; i < 4; i++)
        block[i] = out.word[i];
}

// The first count uniforms of tree stream (first, second) under key.
void quill_test_tree_stream(double *key, double *first, double *second, int *count,
                            double *uniforms)
{
    // The two key words go in as they are, so a test picks the exact key; it is not derived from
    // R's generator as the screen's can be.
    quill::StreamKey k = {{static_cast<std::uint32_t>(key[0]),
                           static_cast<std::uint32_t>(key[1])}};
    quill::TreeStream stream = quill::openStream(k, static_cast<std::uint32_t>(*first),
                                                 static_cast<std::uint32_t>(*second));
    // The numbers are taken one after another from one open stream, so uniforms[i] is draw i of
    // it, counted from 0. With a count of 0 nothing is written.
    for (int i = 0; i < *count; i++)
        uniforms[i] = stream.next();
}

void quill_test_modA(int *sortOrder, int *dims, int *inBag, int *inBagCount)
{
    // As in quill_test_makeA, dims gives variables and then samples, so the view has dims[1] rows
    // and dims[0] columns. The third argument is passed as null, and the bag count comes before
    // the bag, the other way round from this entry's own arguments.
    modA(matrixMatrixfromV(dims[1], dims[0], sortOrder), inBagCount, nullptr, inBag);
}

void quill_test_findbestsplit(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
                              int *classCount, int *firstPos, int *lastPos, double *classTotal,
                              int *bestVar, double *splitDecrease, int *bestSplit, int *noSplit,
                              int *varsPerTree, double *sampleWeight, double *classTotalRight,
                              double *classTotalLeft, int *omega)
{
    // Loads .Random.seed into R's C generator, and PutRNGstate writes the advanced state back.
    // Without the first the draws would not follow a seed set in R, and without the second the
    // next draw in R would not continue after these.
    GetRNGstate();
    findbestsplit(sortOrder, valueRank, classLabel, varCount, classCount, firstPos, lastPos,
                  classTotal, bestVar, splitDecrease, bestSplit, noSplit, varsPerTree,
                  sampleWeight, classTotalRight, classTotalLeft, omega);
    PutRNGstate();
}

// The arguments go on to buildtree untouched and in the same order. They are all pointers, scalars
// included, so swapping two of the same type would compile without a warning; change both lists
// together.
void quill_test_buildtree(int *sortOrder, int *valueRank, int *classLabel, int *varCount,
                          int *sampleCount, int *classCount, int *childNode, int *splitVar,
                          int *splitLow, int *splitHigh, double *giniDecrease, int *nodeState,
                          int *nodeSpan, int *nodeFirstPos, double *nodeClassTotal,
                          double *classTotal, int *moveScratch, int *nodeCapacity,
                          int *goesLeft, int *minNodeSize, int *nodeSamples, int *varsPerTree,
                          int *splitVarFlag, int *terminalClass, int *nodeCount,
                          double *sampleWeight, double *classTotalRight,
                          double *classTotalLeft, int *inBagCount, int *omega)
{
    // One bracket around the whole tree, so the state that R sees afterwards has moved on by all
    // the draws of its nodes together.
    GetRNGstate();
    buildtree(sortOrder, valueRank, classLabel, varCount, sampleCount, classCount, childNode,
              splitVar, splitLow, splitHigh, giniDecrease, nodeState, nodeSpan, nodeFirstPos,
              nodeClassTotal, classTotal, moveScratch, nodeCapacity, goesLeft, minNodeSize,
              nodeSamples, varsPerTree, splitVarFlag, terminalClass, nodeCount, sampleWeight,
              classTotalRight, classTotalLeft, inBagCount, omega);
    PutRNGstate();
}

// One tree grown as the R functions grow theirs: on the packed layout over
// R's matrix (samples in rows, missing cells allowed), whose record carries
// the side of the missing samples of every split. classTotal holds the
// root's class populations.
void quill_test_growPacked(double *x, int *dims, int *classLabel, int *classCount,
                           double *sampleWeight, int *inBag, double *classTotal, int *omega,
                           int *varsPerTree, int *nodeCapacity, int *minNodeSize,
                           int *nodeState, int *splitVar, int *childNode, int *terminalClass,
                           int *missingLeft, int *splitLow, int *splitHigh,
                           double *giniDecrease, int *splitVarFlag, int *nodeCount)
{
    using namespace quill;
    // Here dims is R's own dim of x, samples and then variables. M is the number of nodes the
    // caller's node arrays have room for.
    const int n = dims[0], V = dims[1], K = *classCount, M = *nodeCapacity;
    Arena arena = rTransientArena();
    // The three steps build on one another: the store reads x as V variables of n samples, the
    // trees are laid out over the store, and the work space is sized to match. All of them take
    // their memory from the one arena, which has to last until the tree is grown.
    ColumnStore store = makeColumnStore(variableMajor(x, V, n), arena);
    PackedTrees trees = makePackedTrees(store, nullptr, *varsPerTree, false, arena);
    TreeWork work = makeTreeWork(V, n, K, M, *varsPerTree, arena);
    // The root's totals are copied into the work space, where the growth looks for them; the
    // caller's vector is only read.
    for (int k = 0; k < K; k++)
        work.growth.classTotal[k] = classTotal[k];
    // The node record lies over the caller's vectors, so what is grown appears in R directly. The
    // M doubles taken from the arena are the exception: they are needed by the record but are not
    // handed back.
    NodeArrays nodes = {nodeState,  splitVar,  childNode, terminalClass,
                        arena.array<double>(M), M, missingLeft};
    // The caller's vectors may hold anything, so the record is cleared before the first node is
    // written.
    nodes.clear();
    TreeRecord tree = {nodes, splitLow, splitHigh, nullptr};
    GrowthInput in = {classLabel, sampleWeight, K, *minNodeSize, 0, omega, *varsPerTree};
    RandomSource random = rUniformSource();
    // The random source draws from R's generator, so its state has to be loaded before grow runs
    // and stored after it. grow returns the node count, which tells R how much of the M places is
    // in use.
    GetRNGstate();
    *nodeCount = trees.grow(inBag, in, tree, work.growth, giniDecrease, splitVarFlag, random);
    PutRNGstate();
}

// The counts are passed on by value and the arrays as they are, so whatever Xtranslate writes to
// them reaches R in place.
void quill_test_Xtranslate(double *x, int *varCount, int *nodeCapacity, int *sampleCount,
                           int *splitVar, int *splitLow, int *splitHigh, double *splitValue,
                           int *nodeState, int *nodeCount)
{
    Xtranslate(x, *varCount, *nodeCapacity, *sampleCount, splitVar, splitLow, splitHigh,
               splitValue, nodeState, *nodeCount);
}

void quill_test_predictClassTree(double *xPredict, int *predictCount, int *rowLength,
                                 int *childNode, int *nodeState, double *splitValue,
                                 int *splitVar, int *terminalClass, int *treeClass,
                                 int *terminalNode)
{
    predictClassTree(xPredict, *predictCount, *rowLength, childNode, nodeState, splitValue,
                     splitVar, terminalClass, treeClass, terminalNode);
}

// treeIndex is passed on by value and not shifted, so the test must use the numbering that oobTree
// itself expects.
void quill_test_oobTree(int *count, int *classLabel, int *treeClass, int *inBag,
                        double *errorRate, int *treeIndex)
{
    oobTree(*count, classLabel, treeClass, inBag, errorRate, *treeIndex);
}

void quill_test_oobTreeWeight(int *count, int *classLabel, int *treeClass, int *inBag,
                              double *errorRate, int *treeIndex, double *classWeight)
{
    oobTreeWeight(*count, classLabel, treeClass, inBag, errorRate, *treeIndex, classWeight);
}

void quill_test_TestSetError(double *voteCounts, int *treeClass, int *classLabel,
                             int *forestClass, int *count, int *classCount, int *treeNumber,
                             double *errorRate, double *voteDivisor, int *useClassWeight,
                             double *classWeight)
{
    // Bracketed like the tree growing entries, so that any draw made while the error is computed
    // follows the seed and shows in .Random.seed.
    GetRNGstate();
    // The votes are seen as a matrix with a row per sample and a column per class, so voteCounts
    // needs count * classCount doubles. The other arrays are passed flat.
    TestSetError(matrixdoubleMatrixfromV(*count, *classCount, voteCounts), treeClass,
                 classLabel, forestClass, *count, *classCount, *treeNumber, errorRate,
                 voteDivisor, *useClassWeight, classWeight);
    PutRNGstate();
}

void quill_test_inbagError(int *count, int *classCount, int *classLabel, int *voteCounts,
                           double *errorRate, int *forestClass, double *voteDivisor,
                           int *treeClass, int *treeNumber, int *useClassWeight,
                           double *classWeight)
{
    // The same bracket as for TestSetError; here the votes are whole numbers, so their view is the
    // int matrix and not the double one.
    GetRNGstate();
    inbagError(*count, *classCount, classLabel, matrixMatrixfromV(*count, *classCount, voteCounts),
               errorRate, forestClass, voteDivisor, treeClass, *treeNumber, *useClassWeight,
               classWeight);
    PutRNGstate();
}

void quill_test_classForest(
    double *x, int *dims, int *classLabel, int *classCount, int *options, int *treeCount,
    int *varsPerTree, double *classFrequency, int *nodeCapacity, int *treeNodeCount,
    int *nodeState, int *splitVar, int *childNode, int *terminalClass, double *splitValue,
    double *treeError, int *treeBagCount, double *giniDecrease, double *classTotalLeft,
    double *classTotalRight, double *nodeClassTotal, double *classTotal, double *sampleWeight,
    int *splitHigh, int *splitLow, int *nodeSpan, int *nodeFirstPos, int *inBag,
    int *terminalNode, int *moveScratch, int *nodeSamples, int *splitVarFlag, int *treeClass,
    int *classSize, int *goesLeft, int *sortOrder, int *bagSortOrder, int *valueRank,
    double *proba, int *omega, double *gradient, int *iteration, double *meanOobError,
    double *cumProba, int *varOrder, int *bagCount, double *classWeight)
{
    // Variables first, then samples, as in quill_test_makeA; dims is also passed on whole. x,
    // sortOrder, bagSortOrder and valueRank become views of samples by variables, while the other
    // arrays go on flat. iteration is the one scalar handed over by value, the rest stay pointers.
    // With this many neighbours of the same type, the order here must be matched to classForest
    // argument by argument.
    int varCount = dims[0], sampleCount = dims[1];
    classForest(matrixdoubleMatrixfromV(sampleCount, varCount, x), dims, classLabel,
                classCount, options, treeCount, varsPerTree, classFrequency, nodeCapacity,
                treeNodeCount, nodeState, splitVar, childNode, terminalClass, splitValue,
                treeError, treeBagCount, giniDecrease, classTotalLeft, classTotalRight,
                nodeClassTotal, classTotal, sampleWeight, splitHigh, splitLow, nodeSpan,
                nodeFirstPos, inBag, terminalNode, moveScratch, nodeSamples, splitVarFlag,
                treeClass, classSize, goesLeft,
                matrixMatrixfromV(sampleCount, varCount, sortOrder),
                matrixMatrixfromV(sampleCount, varCount, bagSortOrder),
                matrixMatrixfromV(sampleCount, varCount, valueRank), proba, omega, gradient,
                *iteration, meanOobError, cumProba, varOrder, bagCount, classWeight);
}

} // extern "C"
