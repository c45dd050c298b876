/*
 * Grows one tree until it is accepted, then measures its out-of-bag error. beginIteration has to
 * run first, because drawBootstrap reads the draw weights it derives. Each attempt draws a bag and
 * a variable list and grows a tree, and the in-bag flags of the last attempt then tell
 * outOfBagErrorOf which samples to judge. storeMeanError closes the iteration once every tree has
 * its error.
 */
#include "core/common/draw_weight.h"
#include "core/common/fill.h"
#include "core/error/error_rates.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/weighting_tree.h"
#include "core/tree/tree_predict.h"

namespace quill {

namespace {

void deriveClassWeights(IterationState &state, const WeightingSettings &settings,
                        const int *classLabel)
{
    const int K = settings.classCount, n = settings.sampleCount;
    clearArray(state.classSize, K);
    clearArray(state.drawWeight, K);
    // Labels start at 1, so class 1 is counted in entry 0.
    for (int s = 0; s < n; s++)
        state.classSize[classLabel[s] - 1]++;
    for (int k = 0; k < K; k++)
        state.drawWeight[k] = drawWeightOf(state.classSize[k], n, K, settings.balancedClasses);
    clearArray(state.classWeight, K);
    // With 2 classes, one of 20 samples gets 1 / 40 = 0.025 per sample. Its samples together weigh
    // 0.5, and so do those of the other class, whatever its size.
    if (settings.useClassWeight == 1)
        for (int k = 0; k < K; k++)
            state.classWeight[k] = 1.0 / (K * state.classSize[k]);
}

// One bootstrap try: n draws with replacement, each adding its class's
// draw weight to the sample's weight and the class total.
bool drawBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random)
{
    const int K = run.settings.classCount, n = run.settings.sampleCount;
    const double *weight = run.state.drawWeight;
    double *classTotal = work.growth.classTotal;
    clearArray(classTotal, K);
    clearArray(work.inBag, n);
    clearArray(work.sampleWeight, n);
    clearArray(work.bagCount, n);
    random.belowMany(n, n, work.bootstrapDraws);
    // A sample drawn twice whose class has draw weight 0.4 ends with bagCount 2, sampleWeight 0.8
    // and inBag 1.
    for (int draw = 0; draw < n; draw++) {
        int s = work.bootstrapDraws[draw];
        work.bagCount[s]++;
        int y = run.training.classLabel[s];
        classTotal[y - 1] += weight[y - 1];
        work.inBag[s] = 1;
        work.sampleWeight[s] += weight[y - 1];
    }
    // A class that was never drawn still holds the exact zero it was cleared to, so == is enough.
    // Such a bag is rejected, since the tree would not see that class.
    for (int k = 0; k < K; k++)
        if (classTotal[k] == 0.0)
            return false;
    // One sample left out is enough to accept the bag. If every sample was drawn, there would be
    // none to measure the error on.
    for (int s = 0; s < n; s++)
        if (work.inBag[s] == 0)
            return true;
    return false;
}

bool drawAcceptedBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random,
                           const RunHooks &hooks)
{
    // tries equals the number of rejected bags so far, so the function gives up after exactly
    // MAX_BOOTSTRAP_TRIES of them.
    for (int tries = 1; !drawBootstrap(run, work, random); tries++) {
        if (tries >= MAX_BOOTSTRAP_TRIES)
            return false;
        hooks.interruptPoint();
    }
    return true;
}

// The result serves as the minimum node size of the attempt. The cast drops the fraction, so
// totals of 12.5 and 7.9 give 7.
int smallestClassTotal(const double *classTotal, int classCount)
{
    double smallest = classTotal[0];
    for (int k = 1; k < classCount; k++)
        if (classTotal[k] < smallest)
            smallest = classTotal[k];
    return static_cast<int>(smallest);
}

// Attempts at tree t until one splits its root: a bootstrap sample, a list,
// the tree.
template <class Trees>
GrownTree growAcceptedTree(WeightingRun &run, TreeWork &work, Trees &trees,
                           const TreeRecord &tree, int t, RandomSource &random,
                           const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    // Each tree owns sampleCount entries: with 100 samples, tree 2 starts at entry 200.
    int *bagCounts = z.keepBagCounts ? run.forest.treeBagCount + static_cast<long>(t) * z.sampleCount
                                     : nullptr;
    for (int attempt = 1;; attempt++) {
        // A rejected attempt has left its root and node samples behind, so the clearing belongs
        // inside the loop.
        clearForAttempt(tree, work, z.sampleCount);
        // This call is handed the list of the attempt before, so it must come before varList is
        // cleared and redrawn below.
        trees.clearFlags(work.splitVarFlag, work.varList, z.varsPerTree);
        if (!drawAcceptedBootstrap(run, work, random, hooks))
            return GrownTree{0, Failure{NO_BOOTSTRAP_SAMPLE, MAX_BOOTSTRAP_TRIES}};
        int minNodeSize = smallestClassTotal(work.growth.classTotal, z.classCount);
        // Copied at each attempt, so the counts of the accepted bag replace those of rejected
        // ones.
        if (bagCounts)
            for (int s = 0; s < z.sampleCount; s++)
                bagCounts[s] = work.bagCount[s];
        // The compaction draws nothing, so the list can be drawn first.
        clearArray(work.varList, z.varsPerTree);
        trees.drawList(run.weights, work.varList, z.varsPerTree, random);
        GrowthInput in = {run.training.classLabel, work.sampleWeight, z.classCount, minNodeSize,
                          0, work.varList, z.varsPerTree};
        int nodeCount = trees.grow(work.inBag, in, tree, work.growth, work.giniDecrease,
                                   work.splitVarFlag, random);
        // A single node means the root was not split; the loop then starts over with a new bag and
        // a new list.
        if (nodeCount != 1)
            return GrownTree{nodeCount, noFailure()};
        // The last permitted attempt returns here with the failure, ahead of the interrupt point
        // that precedes another round.
        if (attempt >= MAX_TREE_ATTEMPTS)
            return GrownTree{1, Failure{NO_SPLITTING_TREE, MAX_TREE_ATTEMPTS}};
        hooks.interruptPoint();
    }
}

double outOfBagErrorOf(const WeightingRun &run, TreeWork &work, const TreeRecord &tree,
                       int nodeCount, bool classifyInBag, bool mayMiss)
{
    const TrainingData &training = run.training;
    // The thresholds have to be in the nodes before the samples are sent down the tree.
    setThresholds(training.data, tree.nodes, tree.splitLow, tree.splitHigh, nodeCount);
    int listed = 0;
    if (!classifyInBag)
        for (int s = 0; s < run.settings.sampleCount; s++) {
            // Each s is written first and kept only if listed then moves on, so an in-bag sample
            // is overwritten by the next one. The flags 1, 0, 1, 0 leave the list 1, 3 with listed
            // at 2. As listed never exceeds s, the write stays within the array.
            work.outOfBagSamples[listed] = s;
            listed += work.inBag[s] == 0;
        }
    // When in-bag samples are classified too, no list was built, so a null list and a count of 0
    // are passed.
    classifyThroughSteps(training.data, tree.nodes, nodeCount, work.nodeSteps, work.treeClass,
                         work.terminalNode, classifyInBag ? nullptr : work.outOfBagSamples,
                         listed, mayMiss);
    const double *classWeight = run.settings.useClassWeight == 1 ? run.state.classWeight : nullptr;
    // Only the listed samples were classified in this case, so the error must be taken over the
    // same list. Otherwise the in-bag flags pick the samples out below.
    if (!classifyInBag)
        return listedOutOfBagError(work.outOfBagSamples, listed, training.classLabel,
                                   work.treeClass, classWeight);
    double error = 0.0;
    outOfBagError(run.settings.sampleCount, training.classLabel, work.treeClass, work.inBag,
                  classWeight, &error);
    return error;
}

} // namespace

template <class Trees>
Failure growIterationTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeRecord &tree,
                          int t, RandomSource &random, const RunHooks &hooks)
{
    GrownTree grown = growAcceptedTree(run, work, trees, tree, t, random, hooks);
    // After a failure, the node count and error of tree t keep the zeros set at the start of the
    // iteration.
    if (grown.failure.failed())
        return grown.failure;
    run.forest.treeNodeCount[t] = grown.nodeCount;
    // work.inBag still describes the accepted bag here; another draw into the same work space
    // would spoil the measurement.
    run.state.treeError[t] =
        outOfBagErrorOf(run, work, tree, grown.nodeCount, Trees::classifiesInBag,
                        trees.mayMiss(tree.nodes, grown.nodeCount));
    return noFailure();
}

void beginIteration(IterationState &state, const WeightingSettings &settings,
                    const int *classLabel)
{
    deriveClassWeights(state, settings, classLabel);
    clearArray(state.treeError, settings.treeCount);
}

void storeMeanError(IterationState &state, int treeCount, int iteration)
{
    double sum = 0.0;
    for (int t = 0; t < treeCount; t++)
        sum += state.treeError[t];
    // The old value of the entry joins the sum, so it must be zero beforehand. From zero, errors
    // of 0.2, 0.3 and 0.4 give 0.9 / 3 = 0.3.
    state.meanOobError[iteration] = (state.meanOobError[iteration] + sum) / treeCount;
}

// A further tree strategy needs its own instantiation here before runWeightingIteration can link
// with it.
template Failure growIterationTree<FullOrderTrees>(WeightingRun &, TreeWork &, FullOrderTrees &,
                                                   const TreeRecord &, int, RandomSource &,
                                                   const RunHooks &);
template Failure growIterationTree<PackedTrees>(WeightingRun &, TreeWork &, PackedTrees &,
                                                const TreeRecord &, int, RandomSource &,
                                                const RunHooks &);

} // namespace quill
