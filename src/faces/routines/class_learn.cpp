// The curves run as R's .C() calls it: sample-major training and
// test data, results written into R's vectors, draws from R's generator.
#include <R_ext/Error.h>
#include "quill.h"
#include "core/procedures/curves_driver.h"
#include "core/procedures/root_reach.h"
#include "core/procedures/stability_check.h"
#include "core/tree/split_search.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/r_random.h"
#include "faces/routines/routine_checks.h"
#include "faces/routines/sample_major_copy.h"

namespace {

// Checks sizes first, then labels, then priors, because each stage relies on the one before: the
// vectors are walked by the counts, and classPrior is indexed by the labels. It expects
// z.classCount to be raised already.
void checkLearnInput(const quill::CurvesSettings &z, const int *classLabel,
                     const int *testLabel, const double *classPrior)
{
    using namespace quill;
    requireCount(z.varCount, "varCount");
    requireCount(z.sampleCount, "sampleCount");
    requireCount(z.treeCount, "treeCount");
    requireCount(z.testCount, "testCount");
    requireCount(z.topVarCount, "topVarCount");
    requireAtLeast(z.varsPerTree, 1, "varsPerTree");
    requireAtMost(z.varsPerTree, z.varCount, "varsPerTree", "the number of variables");
    // The limit applies only when variable lists are drawn. Otherwise the trees reach just
    // varsPerTree variables, which the line above has already bounded.
    if (z.drawnLists())
        requireAtMost(z.topVarCount, z.varCount, "topVarCount", "the number of variables");
    requireNodeCapacity(z.nodeCapacity);
    // Doubling in floating point keeps a large capacity from wrapping: 1500000001 gives
    // 3000000002, which is then refused.
    requireVectorLength(2.0 * z.nodeCapacity, "'childNode' (2 x nodeCapacity)");
    requireVectorLength(static_cast<double>(z.varCount) * z.sampleCount,
                        "'x' (varCount x sampleCount)");
    requireVectorLength(static_cast<double>(z.varCount) * z.testCount,
                        "'testX' (varCount x testCount)");
    requireVectorLength(static_cast<double>(z.classCount) * z.sampleCount,
                        "'trainVotes' (classCount x sampleCount)");
    requireVectorLength(static_cast<double>(z.classCount) * z.testCount,
                        "'testVotes' (classCount x testCount)");
    // requireCount() lets 0 through, so an empty training set needs its own refusal. A testCount
    // of 0 is accepted.
    if (z.sampleCount < 1)
        Rf_error("there are no training samples ('sampleCount' is 0)");
    requireLabels(classLabel, z.sampleCount, z.classCount, "classLabel");
    requireLabels(testLabel, z.testCount, z.classCount, "testLabel");
    requireNonNegativeFinite(classPrior, z.classCount, "classPrior");
    // A positive prior helps only if its class occurs in the training labels. With priors 0, 0 and
    // 5 and labels of only 1 and 2, no sample has weight and the call stops, although one prior is
    // above 0.
    bool weighted = false;
    for (int i = 0; i < z.sampleCount; i++)
        if (classPrior[classLabel[i] - 1] > 0.0)
            weighted = true;
    if (!weighted)
        Rf_error("every class present in 'classLabel' has a 'classPrior' of 0: no sample "
                 "carries weight, so no tree can split");
}

} // namespace

// Builds the settings, checks them, ranks the variables by varScore and makes sure some reachable
// variable can split the root before any tree is grown. The run then writes straight into R's
// vectors, and a Failure it returns becomes an R error at the end.
extern "C" void classLearn(double *x, int *dims, int *classLabel, int *classCount,
                           int *treeCount, int *varsPerTree, int *topVarCount,
                           double *classPrior, double *voteDivisor, int *trainVotes,
                           int *nodeCapacity, int *treeNodeCount, int *nodeState,
                           int *splitVar, int *childNode, int *terminalClass,
                           double *splitValue, double *testX, int *testLabel, int *testCount,
                           double *testVotes, int *testForestClass, int *trainForestClass,
                           double *testError, double *trainError, double *varScore,
                           int *useClassWeight, double *classWeight)
{
    using namespace quill;
    // This comes before the settings are filled because the raising below mends only a count of 1;
    // 0 or a negative count would pass through unchanged.
    requireAtLeast(*classCount, 1, "classCount");
    CurvesSettings z;
    z.varCount = dims[0];
    z.sampleCount = dims[1];
    // From here on two classes are assumed when the caller says 1, so classPrior and the vote
    // matrices need entries for both.
    z.classCount = *classCount == 1 ? 2 : *classCount;
    z.testCount = *testCount;
    z.treeCount = *treeCount;
    z.varsPerTree = *varsPerTree;
    z.topVarCount = *topVarCount;
    z.nodeCapacity = *nodeCapacity;
    z.useClassWeight = *useClassWeight;
    // The node vectors have room for one tree only: the check on childNode asks for 2 x
    // nodeCapacity, with no factor for the number of trees.
    z.keepAllTrees = false;
    checkLearnInput(z, classLabel, testLabel, classPrior);
    // Runs after checkLearnInput(), which has by then checked both label vectors that this call
    // takes.
    requireVoteSettings(voteDivisor, z.useClassWeight, classWeight, z.classCount, classLabel,
                        z.sampleCount, testLabel, z.testCount);

    Arena arena = rTransientArena();
    double *scoreKeys = arena.array<double>(z.varCount);
    int *rankedVar = arena.array<int>(z.varCount);
    // rankedVar receives the variables in rank order and scoreKeys is the working space for it.
    // Both the reach test and the run use this one ranking.
    rankByWeight(varScore, z.varCount, scoreKeys, rankedVar);
    // The training and test samples stay readable in the caller's layout, while the column store
    // below is built on a separate copy by variable. x must therefore stay unchanged during the
    // run.
    CurvesData data = {sampleMajor(x, z.varCount, z.sampleCount),
                      sampleMajor(testX, z.varCount, z.testCount),
                      classLabel,
                      testLabel,
                      classPrior,
                      voteDivisor,
                      classWeight};
    double *columns = copyByVariable(x, z.varCount, z.sampleCount, "x", arena);
    ColumnStore store =
        makeColumnStore(variableMajor(columns, z.varCount, z.sampleCount), arena);
    // Asked once up front, so that hopeless input ends in a message naming the cause and not in a
    // run whose trees cannot split.
    if (!rootSplitsWithinReach(z, data, store, rankedVar, arena)) {
        // With topVarCount 10 and varsPerTree 3, the message speaks of 10 variables when lists are
        // drawn and of 3 when they are not.
        int reach = z.drawnLists() ? z.topVarCount : z.varsPerTree;
        Rf_error("none of the %d best-ranked variables that the trees may use separates the "
                 "weighted training samples (a variable must take two different values, "
                 "with more than %g of class prior weight on either side): no tree can "
                 "split",
                 reach, MIN_SIDE_WEIGHT);
    }
    // The initialiser is positional, and neighbouring members share a type, so swapping two of
    // them would compile and send results to the wrong R vector.
    CurvesOutputs out = {
        testError,        trainError,       treeNodeCount, testVotes, trainVotes,
        testForestClass,  trainForestClass,
        NodeArrays{nodeState, splitVar, childNode, terminalClass, splitValue, z.nodeCapacity}};
    RandomSource rStream = rUniformSource();
    CurvesTrees trees =
        makeCurvesTrees(z, store, inPlaceExecutor(), sharedDraws(rStream), arena);
    RunHooks hooks = rConsoleHooks(false);
    Failure failure = runCurves(z, data, rankedVar, out, trees, hooks);
    if (failure.failed())
        raiseFailure(failure);
}
