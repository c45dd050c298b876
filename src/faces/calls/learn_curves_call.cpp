// The curves run behind learn_curves(): R's training and test
// matrices read in place, the results returned as a list. With
// sequential_rng the draws and results are those of classLearn on the same
// data and seed; otherwise every tree draws from streams of its own.
#include <cmath>
#include "core/procedures/curves_driver.h"
#include "core/procedures/root_reach.h"
#include "core/procedures/stability_check.h"
#include "core/procedures/training_facts.h"
#include "core/tree/split_search.h"
#include "faces/calls/call_args.h"
#include "faces/calls/result_list.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/r_random.h"
#include "faces/common/stream_key.h"
#include "faces/common/thread_pool.h"
#include "faces/package_entries.h"

namespace {

// The sizes come from the matrices already read and the rest from R's settings list by name. The
// ranges are checked together at the end, before any of these numbers sizes an allocation or
// bounds a loop.
quill::CurvesSettings curvesSettings(SEXP settings, const quill::DataMatrix &train,
                                   const quill::DataMatrix &test, int classCount)
{
    using namespace quill;
    CurvesSettings z;
    z.varCount = train.varCount;
    z.sampleCount = train.sampleCount;
    z.classCount = classCount;
    z.testCount = test.sampleCount;
    z.treeCount = settingInt(settings, "trees");
    z.varsPerTree = settingInt(settings, "vars_per_tree");
    z.topVarCount = settingInt(settings, "top_count");
    z.nodeCapacity = settingInt(settings, "node_capacity");
    z.useClassWeight = settingFlag(settings, "class_weighted") ? 1 : 0;
    z.keepAllTrees = settingFlag(settings, "keep_forest");
    // A binary tree with s splits has 2s + 1 nodes, so a capacity is odd and at least 3: 3 nodes
    // hold one split, 5 hold two, and 4 is refused.
    if (z.treeCount < 1 || z.varsPerTree < 1 || z.varsPerTree > z.varCount ||
        z.topVarCount < 1 || z.topVarCount > z.varCount || z.nodeCapacity < 3 ||
        z.nodeCapacity % 2 == 0)
        callError("the settings of the curves run are out of range");
    return z;
}

// Must run after requireClassCodes(), since every label less one indexes classPrior here. A single
// prior may be 0; what is refused is a training set whose samples all carry 0.
void requirePriors(const quill::CurvesData &data, int sampleCount, int classCount)
{
    bool weighted = false;
    for (int k = 0; k < classCount; k++)
        if (!std::isfinite(data.classPrior[k]) || data.classPrior[k] < 0.0)
            quill::callError("class_prior: must be finite and non-negative");
    // Only classes that occur in y count: with priors 0 and 1 and every label 1, weighted stays
    // false although the priors sum to 1.
    for (int i = 0; i < sampleCount; i++)
        weighted = weighted || data.classPrior[data.classLabel[i] - 1] > 0.0;
    if (!weighted)
        quill::callError("class_prior: every class of y has a prior of 0, so no sample "
                         "carries weight and no tree can split");
}

// The pointers lead into vectors that the result list protects, so the run writes straight into
// what R receives. They stay good as long as the list does, and nothing is copied back at the end.
quill::CurvesOutputs curveOutputs(quill::ResultList &results, const quill::CurvesSettings &z)
{
    const long K = z.classCount;
    quill::CurvesOutputs out;
    out.testError = results.addDoubles("test_error", z.treeCount);
    out.trainError = results.addDoubles("train_error", z.treeCount);
    out.treeNodeCount = results.addInts("node_counts", z.treeCount);
    out.testVotes = results.addDoubles("test_votes", K * z.testCount);
    out.trainVotes = results.addInts("train_votes", K * z.sampleCount);
    out.testForestClass = results.addInts("test_class", z.testCount);
    out.trainForestClass = results.addInts("train_class", z.sampleCount);
    // When the forest is not kept, the arrays have room for one tree: at a capacity of 5, 100
    // trees take 500 slots an array if kept (twice that in child_node), otherwise 5.
    out.nodes = results.addNodeArrays(z.nodeCapacity, z.keepAllTrees ? z.treeCount : 1);
    return out;
}

} // namespace

extern "C" SEXP quill_learn_curves(SEXP x, SEXP labels, SEXP xtest, SEXP testLabels,
                                   SEXP testColumns, SEXP classCount, SEXP score,
                                   SEXP classPrior, SEXP voteDivisor, SEXP classWeight,
                                   SEXP settings)
{
    using namespace quill;
    Arena arena = rTransientArena();
    DataMatrix train = borrowedMatrix(x, R_NilValue, nullptr, "x");
    if (testColumns != R_NilValue && Rf_length(testColumns) != train.varCount)
        callError("xtest: needs one column for every column of x");
    int *testColumnOf = arena.array<int>(train.varCount);
    DataMatrix test = borrowedMatrix(xtest, testColumns, testColumnOf, "xtest");
    if (test.varCount != train.varCount)
        callError("xtest: has %d columns but x has %d", test.varCount, train.varCount);
    const int K = Rf_asInteger(classCount);
    if (K < 2 || train.sampleCount < 1)
        callError("y: needs at least two classes and one sample");
    CurvesData data = {train,
                      test,
                      intVector(labels, train.sampleCount, "y"),
                      intVector(testLabels, test.sampleCount, "ytest"),
                      doubleVector(classPrior, K, "class_prior"),
                      doubleVector(voteDivisor, K, "vote_divisor"),
                      doubleVector(classWeight, K, "class_weights")};
    requireClassCodes(data.classLabel, train.sampleCount, K, "y");
    requireClassCodes(data.testLabel, test.sampleCount, K, "ytest");
    requirePriors(data, train.sampleCount, K);
    data.testMayMiss = holdsMissing(test);
    CurvesSettings z = curvesSettings(settings, train, test, K);

    double *scoreKeys = arena.array<double>(z.varCount);
    int *rankedVar = arena.array<int>(z.varCount);
    rankByWeight(doubleVector(score, z.varCount, "score"), z.varCount, scoreKeys, rankedVar);
    ColumnStore store = makeColumnStore(train, arena);
    // Asked before any result is allocated or random number drawn, so a score that allows no split
    // stops the call early and leaves R's random state as it was.
    if (!rootSplitsWithinReach(z, data, store, rankedVar, arena))
        callError("score: none of the %d best-ranked variables that the trees may use "
                  "separates the weighted training samples (a variable must take two "
                  "different values, with more than %g of class prior weight on either "
                  "side): no tree can split",
                  z.drawnLists() ? z.topVarCount : z.varsPerTree, MIN_SIDE_WEIGHT);

    // curveOutputs() adds 13 entries, six of them node arrays, and stream_key is the 14th. add()
    // does not compare filled with this count, so a further result needs a larger number here.
    ResultList results = newResultList(14);
    CurvesOutputs out = curveOutputs(results, z);
    const bool sequentialDraws = settingFlag(settings, "sequential_rng");
    RandomSource rStream = rUniformSource();
    // The stream key is kept so that predict() can break vote ties as the
    // test set's were; R's generator cannot be drawn again.
    double *keyWords = results.addDoubles("stream_key", sequentialDraws ? 0 : 2);
    StreamKey key = {{0, 0}};
    // A double holds any 32-bit unsigned word exactly, while an R integer is signed and could not
    // hold 2147483648. A sequential run has a stream_key of length 0, so nothing may be written to
    // it.
    if (!sequentialDraws) {
        key = drawStreamKey();
        keyWords[0] = key.word[0];
        keyWords[1] = key.word[1];
    }
    // R's generator may be called on R's thread only and gives its numbers in one order, so
    // sequential trees grow in place and the threads setting is not read.
    CurvesTrees trees =
        sequentialDraws
            ? makeCurvesTrees(z, store, inPlaceExecutor(), sharedDraws(rStream), arena)
            : makeCurvesTrees(z, store, poolExecutor(settingInt(settings, "threads")),
                                streamDraws(key), arena);
    RunHooks hooks = rConsoleHooks(false, sequentialDraws);
    Failure failure = runCurves(z, data, rankedVar, out, trees, hooks);
    if (failure.failed())
        raiseFailure(failure, false);
    UNPROTECT(1);
    return results.list;
}
