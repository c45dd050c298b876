#include <R_ext/Utils.h>
#include "core/procedures/fixed_ranking.h"
#include "core/procedures/learning_tree.h"

namespace quill {

LearnWork makeLearnWork(const LearnSettings &settings, Arena &arena)
{
    LearnWork work;
    work.tree = makeTreeWork(settings.varCount, settings.sampleCount, settings.classCount,
                             settings.nodeCapacity, settings.varsPerTree, arena);
    work.testTreeClass = arena.array<int>(settings.testCount);
    work.testTerminalNode = arena.array<int>(settings.testCount);
    return work;
}

void rankVariables(const double *varScore, int varCount, double *scoreKeys, int *rankedVar)
{
    for (int i = 0; i < varCount; i++) {
        scoreKeys[i] = varScore[i];
        rankedVar[i] = i;
    }
    revsort(scoreKeys, rankedVar, varCount);
}

namespace {

// Walks v's order as the split search does at the root, with the same sums.
bool rootSplitsOn(ColumnStore &store, int v, const PresortWork &presort,
                  const double *sampleWeight, double totalWeight)
{
    ensureSorted(store, v, presort);
    const int *order = store.orderOf(v);
    const double *values = store.column(v);
    double leftWeight = 0.0, rightWeight = totalWeight;
    for (int p = 0; p + 1 < store.sampleCount; p++) {
        double w = sampleWeight[order[p] - 1];
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        if (values[order[p] - 1] < values[order[p + 1] - 1] && rightWeight > 1e-05 &&
            leftWeight > 1e-05)
            return true;
    }
    return false;
}

} // namespace

bool rootSplitsWithinReach(const LearnSettings &settings, const LearnData &data,
                           ColumnStore &store, const int *rankedVar, const PresortWork &presort,
                           double *sampleWeight, double *classTotal)
{
    weightSamples(data, settings.sampleCount, settings.classCount, sampleWeight, classTotal);
    double totalWeight = 0.0;
    for (int k = 0; k < settings.classCount; k++)
        totalWeight += classTotal[k];
    int reach = settings.drawnLists() ? settings.topVarCount : settings.varsPerTree;
    for (int r = 0; r < reach; r++)
        if (rootSplitsOn(store, rankedVar[r], presort, sampleWeight, totalWeight))
            return true;
    return false;
}

Failure runFixedRanking(const LearnSettings &settings, const LearnData &data,
                        const int *rankedVar, CurveOutputs &out, LearnWork &work,
                        PackedTrees &trees, RandomSource &random, const RunHooks &hooks)
{
    const LearnSettings &z = settings;
    TreeWork &tw = work.tree;
    clearOutputs(z, out);
    hooks.interruptPoint();
    hooks.beginDraws();
    bool listDrawn = false;
    for (int t = 0; t < z.treeCount; t++) {
        TreeSlice tree = outputSlice(out, tw, z, t);
        Failure failure;
        int nodeCount = growLearningTree(z, data, rankedVar, tree, tw, trees, &listDrawn, random,
                                         hooks, out.treeNodeCount + t, &failure);
        if (failure.failed())
            return failure;
        classifyWithTree(data, tree, nodeCount, tw.nodeSteps, work.testTreeClass,
                         work.testTerminalNode, tw.treeClass, tw.terminalNode);
        measureForests(z, data, out, work.testTreeClass, tw.treeClass, t + 1, random);
        hooks.interruptPoint(); // between trees, so that a long run can be stopped
    }
    hooks.interruptPoint();
    hooks.endDraws();
    return noFailure();
}

} // namespace quill
