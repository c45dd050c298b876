#include "core/common/fill.h"
#include "core/error/error_rates.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/weighting_tree.h"
#include "core/tree/tree_predict.h"

namespace quill {

namespace {

void deriveClassWeights(const WeightingRun &run)
{
    const int K = run.settings.classCount, n = run.settings.sampleCount;
    const IterationState &state = run.state;
    clearArray(state.classSize, K);
    clearArray(state.classFrequency, K);
    for (int s = 0; s < n; s++)
        state.classSize[run.training.classLabel[s] - 1]++;
    for (int k = 0; k < K; k++)
        state.classFrequency[k] = static_cast<double>(state.classSize[k]) / n;
    clearArray(state.classWeight, K);
    if (run.settings.useClassWeight == 1)
        for (int k = 0; k < K; k++)
            state.classWeight[k] = 1.0 / (K * state.classSize[k]);
}

// One bootstrap try: n draws with replacement, each adding its class's
// frequency to the sample's weight and the class total.
bool drawBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random)
{
    const int K = run.settings.classCount, n = run.settings.sampleCount;
    const double *frequency = run.state.classFrequency;
    double *classTotal = work.growth.classTotal;
    clearArray(classTotal, K);
    clearArray(work.inBag, n);
    clearArray(work.sampleWeight, n);
    clearArray(work.bagCount, n);
    for (int draw = 0; draw < n; draw++) {
        int s = random.below(n);
        work.bagCount[s]++;
        int y = run.training.classLabel[s];
        classTotal[y - 1] += frequency[y - 1];
        work.inBag[s] = 1;
        work.sampleWeight[s] += frequency[y - 1];
    }
    for (int k = 0; k < K; k++)
        if (classTotal[k] == 0.0)
            return false;
    for (int s = 0; s < n; s++)
        if (work.inBag[s] == 0)
            return true;
    return false;
}

bool drawAcceptedBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random,
                           const RunHooks &hooks)
{
    for (int tries = 1; !drawBootstrap(run, work, random); tries++) {
        if (tries >= MAX_BOOTSTRAP_TRIES)
            return false;
        hooks.interruptPoint();
    }
    return true;
}

int smallestClassTotal(const double *classTotal, int classCount)
{
    double smallest = classTotal[0];
    for (int k = 1; k < classCount; k++)
        if (classTotal[k] < smallest)
            smallest = classTotal[k];
    return static_cast<int>(smallest);
}


// Attempts at tree t until one splits its root: a bootstrap sample, a list,
// the tree. Leaves its node count in the record, or returns the failure that
// ended the attempts.
template <class Trees>
Failure growAcceptedTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeSlice &slice,
                         long bagBase, int t, RandomSource &random, const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    for (int attempt = 1;; attempt++) {
        clearTreeSlice(slice, work, z.sampleCount);
        trees.clearFlags(work.splitVarFlag, work.omega, z.varsPerTree);
        if (!drawAcceptedBootstrap(run, work, random, hooks))
            return Failure{NO_BOOTSTRAP_SAMPLE, MAX_BOOTSTRAP_TRIES};
        int minNodeSize = smallestClassTotal(work.growth.classTotal, z.classCount);
        if (z.keepBagCounts)
            for (int s = 0; s < z.sampleCount; s++)
                run.forest.treeBagCount[bagBase + s] = work.bagCount[s];
        // The compaction draws nothing, so the list can be drawn first.
        clearArray(work.omega, z.varsPerTree);
        trees.drawList(run.proba, work.omega, z.varsPerTree, random);
        GrowthInput in = {run.training.classLabel, work.sampleWeight, z.classCount, minNodeSize,
                          0, work.omega, z.varsPerTree};
        run.forest.treeNodeCount[t] = trees.grow(work.inBag, in, slice.record, work.growth,
                                                 work.giniDecrease, work.splitVarFlag, random);
        if (run.forest.treeNodeCount[t] != 1)
            return noFailure();
        if (attempt >= MAX_TREE_ATTEMPTS)
            return Failure{NO_SPLITTING_TREE, MAX_TREE_ATTEMPTS};
        hooks.interruptPoint();
    }
}

double outOfBagErrorOf(const WeightingRun &run, TreeWork &work, const TreeSlice &slice,
                       int nodeCount, bool classifyInBag)
{
    const TrainingData &training = run.training;
    setThresholds(training.data, slice.record.splitVar, work.splitLow, work.splitHigh,
                  slice.splitValue, slice.record.nodeState, nodeCount);
    classifyThroughSteps(training.data, slice.record.childNode, slice.record.nodeState,
                         slice.splitValue, slice.record.splitVar, slice.record.terminalClass,
                         nodeCount, work.nodeSteps, work.treeClass, work.terminalNode,
                         classifyInBag ? nullptr : work.inBag);
    double error = 0.0;
    outOfBagError(run.settings.sampleCount, training.classLabel, work.treeClass, work.inBag,
                  run.settings.useClassWeight == 1 ? run.state.classWeight : nullptr, &error);
    return error;
}

// Tree t of the iteration, grown, thresholded and measured.

} // namespace

TreeSlice sliceOfTree(const ForestRecord &forest, TreeWork &work, int nodeCapacity,
                      long treeBase)
{
    TreeSlice slice;
    slice.record.childNode = forest.childNode + 2 * treeBase;
    slice.record.nodeState = forest.nodeState + treeBase;
    slice.record.splitVar = forest.splitVar + treeBase;
    slice.record.splitLow = work.splitLow;
    slice.record.splitHigh = work.splitHigh;
    slice.record.terminalClass = forest.terminalClass + treeBase;
    slice.record.nodeCapacity = nodeCapacity;
    slice.splitValue = forest.splitValue + treeBase;
    return slice;
}

template <class Trees>
Failure growIterationTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeSlice &slice,
                          int t, RandomSource &random, const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    long bagBase = z.keepBagCounts ? static_cast<long>(t) * z.sampleCount : 0;
    Failure failure = growAcceptedTree(run, work, trees, slice, bagBase, t, random, hooks);
    if (!failure.failed())
        run.state.treeError[t] = outOfBagErrorOf(run, work, slice, run.forest.treeNodeCount[t],
                                                 Trees::classifiesInBag);
    return failure;
}

void beginIteration(WeightingRun &run)
{
    deriveClassWeights(run);
    if (run.state.giniDecrease)
        clearArray(run.state.giniDecrease, run.settings.varCount);
    clearArray(run.state.treeError, run.settings.treeCount);
}

void storeMeanError(WeightingRun &run, int iteration)
{
    double sum = 0.0;
    for (int t = 0; t < run.settings.treeCount; t++)
        sum += run.state.treeError[t];
    run.state.meanOobError[iteration] =
        (run.state.meanOobError[iteration] + sum) / run.settings.treeCount;
}

template Failure growIterationTree<FullOrderTrees>(WeightingRun &, TreeWork &, FullOrderTrees &,
                                                   const TreeSlice &, int, RandomSource &,
                                                   const RunHooks &);
template Failure growIterationTree<PackedTrees>(WeightingRun &, TreeWork &, PackedTrees &,
                                                const TreeSlice &, int, RandomSource &,
                                                const RunHooks &);

void allocateIterationState(IterationState &state, const WeightingSettings &settings,
                            Arena &arena)
{
    const long K = settings.classCount;
    state.classSize = arena.array<int>(K);
    state.classFrequency = arena.array<double>(K);
    state.classWeight = arena.array<double>(K);
    state.treeError = arena.array<double>(settings.treeCount);
    state.giniDecrease = nullptr;
}


} // namespace quill
