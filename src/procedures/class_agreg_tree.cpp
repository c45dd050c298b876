// The weighting driver: learns the variable weights by projected stochastic
// gradient steps, one weighting iteration at a time.
#include <R_ext/Error.h>
#include <R_ext/Memory.h>
#include <R_ext/Print.h>
#include <R_ext/Utils.h>
#include "quill.h"
#include "procedures/input_checks.h"
#include "procedures/work_space.h"
#include "procedures/stability_check.h"
#include "procedures/tree_strategies.h"
#include "procedures/weighting_checks.h"
#include "procedures/weighting_iteration.h"
#include "weights/simplex_projection.h"

namespace quill {

namespace {

// Sets the same work fields that classForest fills from its caller's arrays, so a field added to
// one has to be added to the other. The sizes are read from run, which is why describeRun has to
// come first.
void allocateIterationWork(WeightingIteration &run)
{
    // Where long has 64 bits, holding the sizes as long keeps the product K * M below from
    // overflowing an int.
    const long K = run.classCount, M = run.nodeCapacity, n = run.sampleCount,
               V = run.varCount;
    run.classFrequency = workArray<double>(K);
    run.classTotal = workArray<double>(K);
    run.classTotalLeft = workArray<double>(K);
    run.classTotalRight = workArray<double>(K);
    run.classWeight = workArray<double>(K);
    run.nodeClassTotal = workArray<double>(K * M);
    run.treeError = workArray<double>(run.treeCount);
    run.giniDecrease = workArray<double>(V);
    run.gradient = workArray<double>(V);
    run.sampleWeight = workArray<double>(n);
    run.classSize = workArray<int>(K);
    run.splitLow = workArray<int>(M);
    run.splitHigh = workArray<int>(M);
    run.nodeSpan = workArray<int>(M);
    run.nodeFirstPos = workArray<int>(M);
    run.inBag = workArray<int>(n);
    run.bagCount = workArray<int>(n);
    run.treeClass = workArray<int>(n);
    run.terminalNode = workArray<int>(n);
    run.nodeSamples = workArray<int>(n);
    run.goesLeft = workArray<int>(n);
    run.splitVarFlag = workArray<int>(V);
    run.omega = workArray<int>(run.varsPerTree);
}

} // namespace

} // namespace quill

// Validates the input, makes one presorted copy of the data and then repeats three steps: grow the
// trees of an iteration, move the weights against the gradient, project them back. Every
// checkPeriod iterations it ranks the weights and returns early once the topCount best variables
// have held since the previous ranking. proba is reset at the start, so values passed in by the
// caller are not a starting point. stableIteration is written only on an early stop and otherwise
// keeps what the caller put there.
extern "C" void classAgregTree(double *x, int *dims, int *classLabel, int *classCount,
                               int *options, int *treeCount, int *iterationCount,
                               int *stableIteration, int *varsPerTree, int *topCount,
                               int *nodeCapacity, int *treeNodeCount, int *nodeState,
                               int *splitVar, int *childNode, int *terminalClass,
                               double *splitValue, int *treeBagCount, double *meanOobError,
                               double *proba)
{
    using namespace quill;
    const int V = dims[0], n = dims[1];
    requireCount(V, "varCount");
    requireCount(n, "sampleCount");
    requireAtLeast(*classCount, 1, "classCount");
    // A class count of 1 is treated as two classes, so arrays over classes need two entries in
    // that case.
    const int K = *classCount == 1 ? 2 : *classCount;
    const int iterations = *iterationCount;
    requireCount(iterations, "iterationCount");
    // Entries 0 to iterationCount are written, one more than there are iterations. The cast comes
    // before the addition so that the largest int does not overflow.
    requireVectorLength(static_cast<double>(iterations) + 1, "'meanOobError' (iterationCount + 1)");
    requireCount(*treeCount, "treeCount");
    requireNodeCapacity(*nodeCapacity);
    requireRecordLengths(n, options, *treeCount, *nodeCapacity);
    requireVectorLength(static_cast<double>(V) * n, "'x' (varCount x sampleCount)");
    requireCount(*topCount, "topCount");
    requireAtMost(*topCount, V, "topCount", "the number of variables");
    int *classSize = workArray<int>(K);
    // The procedure's own copy of the data, checked for non-finite values as
    // it is made; one presort of it serves every iteration.
    ColumnStore store = makeColumnStore(x, V, n, "x");
    // The null pointer stands for the raw data, since the values are checked through the column
    // store; classForest does the reverse.
    requireWeightingInput(nullptr, &store, V, n, classLabel, K, *treeCount, *varsPerTree,
                          *nodeCapacity, classSize);
    // An option of 0 switches the checks off: the period becomes one more than the last iteration,
    // so i % checkPeriod never reaches 0. With 100 iterations, a period of 20 checks at 20, 40,
    // 60, 80 and 100, while 0 gives a period of 101 and no check.
    long checkPeriod = options[0] == 0 ? static_cast<long>(iterations) + 1 : options[0];

    WeightingIteration run;
    describeRun(run, x, dims, classLabel, classCount, options, treeCount, varsPerTree,
                nodeCapacity, proba);
    attachTreeOutputs(run, treeNodeCount, nodeState, splitVar, childNode, terminalClass,
                      splitValue, treeBagCount, meanOobError);
    allocateIterationWork(run);
    double *rankingWeights = workArray<double>(V);
    int *previousRanking = workArray<int>(V);
    int *currentRanking = workArray<int>(V);
    int *marks = workArray<int>(V);
    double *projectionInput = workArray<double>(V);

    proba_init(proba, dims);
    for (int i = 0; i <= iterations; i++)
        meanOobError[i] = 0.0; // a stale last entry would join the last mean
    // With no iterations the caller still gets the initial weights and a zeroed meanOobError.
    if (iterations < 1)
        return;

    // false says that the variable list is not the same for every tree; classLearn passes true
    // when its list is fixed.
    PackedTrees trees = makePackedTrees(store, run.varsPerTree, false);
    run.columns = store.values;

    for (int i = 1; i <= iterations; i++) {
        bool checks = i % checkPeriod == 0;
        if (checks)
            Rprintf("iteration %5d \n", i);
        runWeightingIteration(run, trees, i);
        // The step shrinks as 1/2, 1/3, 1/4 and so on. The sum of such steps has no bound while
        // the sum of their squares does, the usual condition for stochastic gradient descent to
        // settle.
        for (int j = 0; j < V; j++)
            proba[j] = proba[j] - run.gradient[j] / (i + 1);
        // A step can push a weight below zero: 0.5 with a gradient of 1.2 in iteration 1 becomes
        // 0.5 - 0.6 = -0.1. The projection has to come before the ranking and before the next
        // iteration.
        projectOntoSimplex(proba, V, projectionInput);
        if (!checks) {
            if (i == 1) // the first check compares with the weights after one step
                rankByWeight(proba, V, rankingWeights, previousRanking);
            continue;
        }
        rankByWeight(proba, V, rankingWeights, currentRanking);
        int stableCount = 0;
        bool stop = false;
        // With a period of 1 the first iteration is itself a check and previousRanking is still
        // unfilled, so the count stays 0 and no stop is possible.
        if (i > 1) {
            stableCount = countStableVariables(previousRanking, currentRanking, *topCount, marks);
            stop = stableCount == *topCount;
        }
        if (stop)
            *stableIteration = i;
        Rprintf("  stable variables:  %5d \n", stableCount);
        // Each check is compared with the one before it, not with the first: at a period of 20,
        // iteration 20 is held against iteration 1 and iteration 40 against iteration 20.
        for (int j = 0; j < V; j++)
            previousRanking[j] = currentRanking[j];
        if (stop)
            return;
    }
}
