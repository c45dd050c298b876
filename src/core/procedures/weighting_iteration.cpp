#include "core/common/fill.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/weighting_iteration.h"
#include "core/procedures/weighting_tree.h"
#include "core/weights/weight_step.h"

namespace quill {

template <class Trees>
Failure runWeightingIteration(WeightingRun &run, TreeWork &work, Trees &trees,
                              RandomSource &random, const RunHooks &hooks, int iteration)
{
    const WeightingSettings &z = run.settings;
    beginIteration(run);
    trees.beginIteration(run.proba, work.splitVarFlag);
    hooks.interruptPoint();
    hooks.beginDraws();
    clearArray(run.forest.treeNodeCount, z.treeCount);
    for (int t = 0; t < z.treeCount; t++) {
        long treeBase = z.keepAllTrees ? static_cast<long>(t) * z.nodeCapacity : 0;
        TreeSlice slice = sliceOfTree(run.forest, work, z.nodeCapacity, treeBase);
        Failure failure = growIterationTree(run, work, trees, slice, t, random, hooks);
        if (failure.failed())
            return failure;
        addGradientTerms(run.state.gradient, work.omega, z.varsPerTree, run.proba,
                         run.state.treeError[t], iteration);
        if (run.statistics) {
            recordTreeGains(*run.statistics, t, work.omega, z.varsPerTree, work.giniDecrease);
            addTreeStatistics(*run.statistics, t, run.state.treeError[t]);
        }
        hooks.interruptPoint();
    }
    storeMeanError(run, iteration);
    hooks.endDraws();
    return noFailure();
}

template Failure runWeightingIteration<FullOrderTrees>(WeightingRun &, TreeWork &,
                                                       FullOrderTrees &, RandomSource &,
                                                       const RunHooks &, int);
template Failure runWeightingIteration<PackedTrees>(WeightingRun &, TreeWork &, PackedTrees &,
                                                    RandomSource &, const RunHooks &, int);

} // namespace quill
