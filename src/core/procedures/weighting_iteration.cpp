/*
 * Grows the trees of one iteration in batches and folds their results into the run. growBatchTree
 * runs for a worker and leaves the failure, list, error and gains of tree t in places indexed by
 * t. SettleIterationTree then reads them on the caller's thread in tree order and adds to the
 * gradient and the sums, which all trees share. The run's weights must stay unchanged throughout,
 * since the lists are drawn from them and the gradient terms use them again.
 */
#include <cstring>
#include "core/common/fill.h"
#include "core/procedures/weighting_iteration.h"
#include "core/procedures/weighting_tree.h"
#include "core/weights/weight_step.h"

namespace quill {

namespace {

template <class Trees>
struct IterationBatch {
    WeightingRun *run;
    IterationTrees<Trees> *trees;
    RunHooks taskHooks; // the run's on the caller's thread, else none
    int iteration, firstTree;
};

// The context must point to an IterationBatch of the same Trees type, because the cast from void
// is unchecked.
template <class Trees>
void growBatchTree(void *context, int index, int worker)
{
    IterationBatch<Trees> &batch = *static_cast<IterationBatch<Trees> *>(context);
    WeightingRun &run = *batch.run;
    const WeightingSettings &z = run.settings;
    TreeGrower<Trees> &grower = batch.trees->growers[worker];
    // The index counts within the batch: with firstTree 8, index 2 is tree 10.
    const int t = batch.firstTree + index;
    TreeStream stream;
    RandomSource random = batch.trees->draws.forTree(
        stream, static_cast<std::uint32_t>(batch.iteration), static_cast<std::uint32_t>(t));
    TreeRecord tree =
        recordOfTree(run.forest.nodes, grower.own, z.keepAllTrees, t, z.treeCount, grower.work);
    // The task returns nothing, so a failure is parked here until the settling step picks it up.
    batch.trees->failures[t] =
        growIterationTree(run, grower.work, grower.trees, tree, t, random, batch.taskHooks);
    // The worker's next tree overwrites its varList, while the settling step still needs this
    // list, so it is copied out.
    std::memcpy(batch.trees->lists + static_cast<long>(t) * z.varsPerTree, grower.work.varList,
                static_cast<std::size_t>(z.varsPerTree) * sizeof(int));
    // Runs after a failed growth as well, which leaves the grower's gains at zero either way.
    if (run.statistics)
        recordTreeGains(*run.statistics, t, grower.work.varList, z.varsPerTree,
                        grower.work.giniDecrease);
}

// What follows a tree's growth on the caller's thread, in tree order.
template <class Trees>
struct SettleIterationTree {
    WeightingRun &run;
    IterationTrees<Trees> &trees;
    int iteration;
    Failure operator()(int t)
    {
        // Returning first keeps a failed tree out of both the gradient and the statistics.
        if (trees.failures[t].failed())
            return trees.failures[t];
        const WeightingSettings &z = run.settings;
        addGradientTerms(run.state.gradient, trees.lists + static_cast<long>(t) * z.varsPerTree,
                         z.varsPerTree, run.weights, run.state.treeError[t], iteration);
        if (run.statistics)
            addTreeStatistics(*run.statistics, t, run.state.treeError[t]);
        return noFailure();
    }
};

} // namespace

template <class Trees>
Failure runWeightingIteration(WeightingRun &run, IterationTrees<Trees> &trees,
                              const RunHooks &hooks, int iteration)
{
    const WeightingSettings &z = run.settings;
    beginIteration(run.state, z, run.training.classLabel);
    // The weights are fixed for the whole iteration, so one preparation of the sampler serves all
    // its trees.
    if (trees.prepare)
        trees.prepare(*trees.sampler, run.weights);
    for (int w = 0; w < trees.executor.workers; w++) {
        TreeGrower<Trees> &grower = trees.growers[w];
        grower.trees.beginIteration(grower.work.splitVarFlag);
        // Without statistics, recordTreeGains never runs to empty these gains, so they would
        // otherwise carry over from the iteration before.
        clearArray(grower.work.giniDecrease, z.varCount);
    }
    hooks.interruptPoint();
    hooks.beginDraws();
    // A tree that fails or is never reached then shows a node count of 0 instead of one from the
    // previous iteration.
    clearArray(run.forest.treeNodeCount, z.treeCount);
    // The address of firstTree is passed on separately below, and growBatchTree reads the field
    // anew for each tree.
    IterationBatch<Trees> batch = {&run, &trees, trees.executor.onCallerThread ? hooks : RunHooks{},
                                   iteration, 0};
    SettleIterationTree<Trees> settle = {run, trees, iteration};
    Failure failure = runTreeBatches(trees.executor, trees.batches, z.treeCount, &batch.firstTree,
                                     &growBatchTree<Trees>, &batch, settle, hooks);
    // A failed iteration stores no mean, as its tree errors are incomplete.
    if (failure.failed())
        return failure;
    storeMeanError(run.state, z.treeCount, iteration);
    hooks.endDraws();
    return noFailure();
}

// The template's body is in this source file, so callers elsewhere can link only to the strategies
// instantiated here.
template Failure runWeightingIteration<FullOrderTrees>(WeightingRun &,
                                                       IterationTrees<FullOrderTrees> &,
                                                       const RunHooks &, int);
template Failure runWeightingIteration<PackedTrees>(WeightingRun &, IterationTrees<PackedTrees> &,
                                                    const RunHooks &, int);

} // namespace quill
