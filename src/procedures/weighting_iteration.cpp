/*
 * Runs one iteration of weight learning: it grows a forest on bootstrap samples, with variables
 * drawn by proba, and turns each tree's out-of-bag error into gradient terms. For every tree,
 * bootstrap tries repeat until one is usable, and whole attempts repeat until the root splits;
 * then split values are filled in and the training samples classified to get the error. The steps
 * share the buffers of WeightingIteration, which each attempt overwrites, so their order matters.
 */
#include <R_ext/Error.h>
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include "error/error_rates.h"
#include "procedures/tree_strategies.h"
#include "procedures/weighting_iteration.h"
#include "tree/tree_predict.h"

namespace quill {

namespace {

// Sizes 6 and 4 with K = 2 give frequencies 0.6 and 0.4 and weights 1/12 and 1/8, so that each
// class weighs 1/2 in total. Every class needs a sample, or its weight would divide by zero.
void deriveClassWeights(WeightingIteration &run)
{
    const int K = run.classCount, n = run.sampleCount;
    zeroInt(run.classSize, K);
    zeroDouble(run.classFrequency, K);
    for (int s = 0; s < n; s++)
        run.classSize[run.classLabel[s] - 1]++;
    for (int k = 0; k < K; k++)
        run.classFrequency[k] = static_cast<double>(run.classSize[k]) / n;
    zeroDouble(run.classWeight, K);
    if (run.useClassWeight == 1)
        for (int k = 0; k < K; k++)
            run.classWeight[k] = 1.0 / (K * run.classSize[k]);
}

// One bootstrap try: n draws with replacement, each adding its class's
// frequency to the sample's weight and the class total.
bool drawBootstrap(WeightingIteration &run)
{
    const int K = run.classCount, n = run.sampleCount;
    zeroDouble(run.classTotal, K);
    zeroInt(run.inBag, n);
    zeroDouble(run.sampleWeight, n);
    zeroInt(run.bagCount, n);
    // A sample drawn c times weighs c times its class frequency. With frequencies 0.6 and 0.4, 7
    // draws from the first class and 3 from the second give class totals of 4.2 and 1.2.
    for (int draw = 0; draw < n; draw++) {
        int s = static_cast<int>(unif_rand() * n);
        run.bagCount[s]++;
        int y = run.classLabel[s];
        run.classTotal[y - 1] += run.classFrequency[y - 1];
        run.inBag[s] = 1;
        run.sampleWeight[s] += run.classFrequency[y - 1];
    }
    // A class that was drawn has added at least 1/n, so an exact zero means that it is missing
    // from the bag.
    for (int k = 0; k < K; k++)
        if (run.classTotal[k] == 0.0)
            return false;
    for (int s = 0; s < n; s++)
        if (run.inBag[s] == 0)
            return true;
    return false;
}

void drawAcceptedBootstrap(WeightingIteration &run)
{
    for (int tries = 1; !drawBootstrap(run); tries++) {
        if (tries >= MAX_BOOTSTRAP_TRIES)
            Rf_error("no bootstrap sample holding every class and leaving a sample out of bag "
                     "was found in %d tries",
                     MAX_BOOTSTRAP_TRIES);
        R_CheckUserInterrupt();
    }
}

// The result serves as the minimum node size. The cast drops the fraction: totals 4.2 and 1.2 give
// 1, and a smallest total below 1 gives 0.
int smallestClassTotal(const WeightingIteration &run)
{
    double smallest = run.classTotal[0];
    for (int k = 1; k < run.classCount; k++)
        if (run.classTotal[k] < smallest)
            smallest = run.classTotal[k];
    return static_cast<int>(smallest);
}

struct TreeSlice {
    TreeRecord record;
    double *splitValue;
};

// treeBase counts nodes, so childNode moves twice as far: with capacity 7, the third kept tree
// starts at 14 and its child entries at 28. splitLow and splitHigh do not move, as every tree
// reuses them.
TreeSlice sliceOfTree(const WeightingIteration &run, long treeBase)
{
    TreeSlice slice;
    slice.record.childNode = run.childNode + 2 * treeBase;
    slice.record.nodeState = run.nodeState + treeBase;
    slice.record.splitVar = run.splitVar + treeBase;
    slice.record.splitLow = run.splitLow;
    slice.record.splitHigh = run.splitHigh;
    slice.record.terminalClass = run.terminalClass + treeBase;
    slice.record.nodeCapacity = run.nodeCapacity;
    slice.splitValue = run.splitValue + treeBase;
    return slice;
}

void clearAttempt(WeightingIteration &run, const TreeSlice &slice)
{
    const int M = run.nodeCapacity;
    zeroInt(slice.record.nodeState, M);
    zeroInt(slice.record.childNode, 2 * M);
    zeroDouble(slice.splitValue, M);
    zeroInt(slice.record.terminalClass, M);
    zeroInt(slice.record.splitVar, M);
    zeroInt(run.nodeSamples, run.sampleCount);
}

void classifyTrainingSamples(WeightingIteration &run, const TreeSlice &slice)
{
    const int n = run.sampleCount;
    zeroInt(run.treeClass, n);
    zeroInt(run.terminalNode, n);
    for (int s = 0; s < n; s++) {
        // A sample's values lie n apart in the column copy and side by side in x, hence the two
        // strides. The node number returned starts at 1.
        int k = run.columns
                    ? terminalNodeOf(run.columns + s, n, slice.record.childNode,
                                     slice.record.nodeState, slice.splitValue,
                                     slice.record.splitVar)
                    : terminalNodeOf(run.x + static_cast<long>(s) * run.varCount, 1,
                                     slice.record.childNode, slice.record.nodeState,
                                     slice.splitValue, slice.record.splitVar);
        run.treeClass[s] = slice.record.terminalClass[k - 1];
        run.terminalNode[s] = k;
    }
}

void addGradientTerms(WeightingIteration &run, double error, int iteration)
{
    for (int k = 0; k < run.varsPerTree; k++) {
        int v = run.omega[k];
        run.gradient[v] += error / (10000.0 * run.proba[v] * (iteration + 1));
    }
}

} // namespace

// Stores the vectors as pointers, so they must outlive the run. With columns null, classification
// reads x by row until a caller sets the column copy.
void describeRun(WeightingIteration &run, const double *x, const int *dims,
                 const int *classLabel, const int *classCount, const int *options,
                 const int *treeCount, const int *varsPerTree, const int *nodeCapacity,
                 const double *proba)
{
    run.x = x;
    run.columns = nullptr;
    run.varCount = dims[0];
    run.sampleCount = dims[1];
    run.classCount = *classCount == 1 ? 2 : *classCount;
    run.classLabel = classLabel;
    run.treeCount = *treeCount;
    run.varsPerTree = *varsPerTree;
    run.nodeCapacity = *nodeCapacity;
    run.keepBagCounts = options[1];
    run.keepAllTrees = options[2];
    run.useClassWeight = options[3];
    run.proba = proba;
}

void attachTreeOutputs(WeightingIteration &run, int *treeNodeCount, int *nodeState,
                       int *splitVar, int *childNode, int *terminalClass, double *splitValue,
                       int *treeBagCount, double *meanOobError)
{
    run.treeNodeCount = treeNodeCount;
    run.nodeState = nodeState;
    run.splitVar = splitVar;
    run.childNode = childNode;
    run.terminalClass = terminalClass;
    run.splitValue = splitValue;
    run.treeBagCount = treeBagCount;
    run.meanOobError = meanOobError;
}

template <class Trees>
void runWeightingIteration(WeightingIteration &run, Trees &trees, int iteration)
{
    const int n = run.sampleCount, M = run.nodeCapacity;
    deriveClassWeights(run);
    zeroDouble(run.giniDecrease, run.varCount);
    zeroDouble(run.treeError, run.treeCount);
    trees.beginIteration(run.proba, run.splitVarFlag);
    R_CheckUserInterrupt();
    GetRNGstate();
    zeroInt(run.treeNodeCount, run.treeCount);
    long treeBase = 0, bagBase = 0;
    for (int t = 0; t < run.treeCount; t++) {
        TreeSlice slice = sliceOfTree(run, treeBase);
        for (int attempt = 1;; attempt++) {
            clearAttempt(run, slice);
            // Has to come before omega is zeroed below: the packed strategy finds the flags to
            // clear through the previous list.
            trees.clearFlags(run.splitVarFlag, run.omega, run.varsPerTree);
            drawAcceptedBootstrap(run);
            int minNodeSize = smallestClassTotal(run);
            if (run.keepBagCounts != 0)
                for (int s = 0; s < n; s++)
                    run.treeBagCount[bagBase + s] = run.bagCount[s];
            // The compaction draws nothing, so the list can be drawn first.
            zeroInt(run.omega, run.varsPerTree);
            trees.drawList(run.proba, run.omega, run.varsPerTree);
            GrowthInput in = {run.classLabel, run.sampleWeight, run.classCount, minNodeSize,
                              0, run.omega, run.varsPerTree};
            GrowthWork work = {run.nodeFirstPos, run.nodeSpan, run.nodeClassTotal,
                               run.classTotal, run.classTotalLeft, run.classTotalRight,
                               run.goesLeft, run.nodeSamples};
            run.treeNodeCount[t] = trees.grow(run.inBag, in, slice.record, work,
                                              run.giniDecrease, run.splitVarFlag);
            // A single node means that the root did not split; the next attempt draws a new
            // bootstrap sample and a new list.
            if (run.treeNodeCount[t] != 1)
                break;
            if (attempt >= MAX_TREE_ATTEMPTS)
                Rf_error("no tree could split its root in %d attempts: the variables drawn "
                         "never separate the in-bag samples",
                         MAX_TREE_ATTEMPTS);
            R_CheckUserInterrupt();
        }
        // Growth is not handed splitValue, which is still zero from clearAttempt; it has to be
        // filled before the samples are classified by it.
        Xtranslate(const_cast<double *>(run.x), run.varCount, M, n, slice.record.splitVar,
                   run.splitLow, run.splitHigh, slice.splitValue, slice.record.nodeState,
                   run.treeNodeCount[t]);
        classifyTrainingSamples(run, slice);
        outOfBagError(n, run.classLabel, run.treeClass, run.inBag,
                      run.useClassWeight == 1 ? run.classWeight : nullptr, run.treeError + t);
        addGradientTerms(run, run.treeError[t], iteration);
        R_CheckUserInterrupt();
        if (run.keepAllTrees != 0)
            treeBase += M;
        if (run.keepBagCounts != 0)
            bagBase += n;
    }
    double sum = 0.0;
    for (int t = 0; t < run.treeCount; t++)
        sum += run.treeError[t];
    // The value already in the entry joins the sum, so the result is the mean tree error only if
    // the entry starts at 0: errors 0.2 and 0.4 then give 0.3.
    run.meanOobError[iteration] = (run.meanOobError[iteration] + sum) / run.treeCount;
    PutRNGstate();
}

// The template's body is visible in this file alone, so a further strategy needs its own line here
// to link.
template void runWeightingIteration<FullOrderTrees>(WeightingIteration &, FullOrderTrees &, int);
template void runWeightingIteration<PackedTrees>(WeightingIteration &, PackedTrees &, int);

} // namespace quill
