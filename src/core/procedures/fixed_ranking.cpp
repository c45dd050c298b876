#include <R_ext/Utils.h>
#include "core/common/fill.h"
#include "core/error/error_rates.h"
#include "core/procedures/fixed_ranking.h"
#include "core/tree/tree_predict.h"

namespace quill {

LearnWork makeLearnWork(const LearnSettings &settings, Arena &arena)
{
    LearnWork work;
    work.tree = makeTreeWork(settings.varCount, settings.sampleCount, settings.classCount,
                             settings.nodeCapacity, settings.varsPerTree, arena);
    work.testTreeClass = arena.array<int>(settings.testCount);
    work.testTerminalNode = arena.array<int>(settings.testCount);
    work.giniDecrease = arena.array<double>(settings.varCount);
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

int weightSamples(const LearnData &data, int sampleCount, int classCount, double *sampleWeight,
                  double *classTotal)
{
    clearArray(classTotal, classCount);
    for (int i = 0; i < sampleCount; i++) {
        int c = data.classLabel[i];
        classTotal[c - 1] += data.classPrior[c - 1];
        sampleWeight[i] = data.classPrior[c - 1];
    }
    double smallest = classTotal[0];
    for (int k = 1; k < classCount; k++)
        if (classTotal[k] < smallest)
            smallest = classTotal[k];
    return static_cast<int>(smallest);
}

namespace {

// Walks v's order as the split search does at the root, with the same sums.
bool rootSplitsOn(ColumnStore &store, int v, const double *sampleWeight, double totalWeight)
{
    ensureSorted(store, v);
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

void chooseVariables(const LearnSettings &z, const int *rankedVar, int *omega,
                     RandomSource &random)
{
    clearArray(omega, z.varsPerTree);
    for (int k = 0; k < z.varsPerTree; k++)
        omega[k] = z.drawnLists() ? rankedVar[static_cast<int>(random.uniform() * z.topVarCount)]
                                  : rankedVar[k];
}

void clearOutputs(const LearnSettings &z, const CurveOutputs &out)
{
    clearArray(out.trainVotes, static_cast<long>(z.sampleCount) * z.classCount);
    clearArray(out.testVotes, static_cast<long>(z.testCount) * z.classCount);
    clearArray(out.trainError, z.treeCount);
    clearArray(out.testError, z.treeCount);
    clearArray(out.trainForestClass, z.sampleCount);
    clearArray(out.testForestClass, z.testCount);
}

struct LastTree {
    TreeRecord record;
    double *splitValue;
};

LastTree treeSlice(const CurveOutputs &out, TreeWork &work, int nodeCapacity, long base)
{
    LastTree tree;
    tree.record = TreeRecord{out.childNode + 2 * base, out.nodeState + base,
                             out.splitVar + base,      work.splitLow,
                             work.splitHigh,           out.terminalClass + base,
                             nodeCapacity};
    tree.splitValue = out.splitValue + base;
    return tree;
}

void clearTree(const LastTree &tree, int sampleCount, TreeWork &work)
{
    const int M = tree.record.nodeCapacity;
    clearArray(tree.record.nodeState, M);
    clearArray(tree.record.childNode, 2L * M);
    clearArray(tree.splitValue, M);
    clearArray(tree.record.terminalClass, M);
    clearArray(tree.record.splitVar, M);
    clearArray(work.growth.nodeSamples, sampleCount);
}

// The forests of the first treeNumber trees on the test and training sets,
// the test set first (its vote ties draw first).
void measureForests(const LearnSettings &z, const LearnData &data, const LastTree &tree,
                    CurveOutputs &out, LearnWork &work, int nodeCount, int treeNumber,
                    RandomSource &random)
{
    const TreeRecord &r = tree.record;
    setThresholds(data.train, r.splitVar, r.splitLow, r.splitHigh, tree.splitValue,
                  r.nodeState, nodeCount);
    classifySamples(data.test, r.childNode, r.nodeState, tree.splitValue, r.splitVar,
                    r.terminalClass, work.testTreeClass, work.testTerminalNode);
    ForestVotes test = {z.testCount,       z.classCount,     data.testLabel, out.testForestClass,
                        data.voteDivisor, z.useClassWeight, data.classWeight};
    double *testSlot = out.testError + treeNumber - 1;
    *testSlot = addTreeVotes(test, FlatRows<double>{out.testVotes, z.classCount},
                             work.testTreeClass, treeNumber, *testSlot, random);
    classifySamples(data.train, r.childNode, r.nodeState, tree.splitValue, r.splitVar,
                    r.terminalClass, work.tree.treeClass, work.tree.terminalNode);
    ForestVotes train = {z.sampleCount,     z.classCount,     data.classLabel,
                         out.trainForestClass, data.voteDivisor, z.useClassWeight,
                         data.classWeight};
    double *trainSlot = out.trainError + treeNumber - 1;
    *trainSlot = addTreeVotes(train, FlatRows<int>{out.trainVotes, z.classCount},
                              work.tree.treeClass, treeNumber, *trainSlot, random);
}

} // namespace

bool rootSplitsWithinReach(const LearnSettings &settings, const LearnData &data,
                           ColumnStore &store, const int *rankedVar, double *sampleWeight,
                           double *classTotal)
{
    weightSamples(data, settings.sampleCount, settings.classCount, sampleWeight, classTotal);
    double totalWeight = 0.0;
    for (int k = 0; k < settings.classCount; k++)
        totalWeight += classTotal[k];
    int reach = settings.drawnLists() ? settings.topVarCount : settings.varsPerTree;
    for (int r = 0; r < reach; r++)
        if (rootSplitsOn(store, rankedVar[r], sampleWeight, totalWeight))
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
    clearArray(out.treeNodeCount, z.treeCount);
    int grown = 0, failedAttempts = 0;
    bool omegaDrawn = false;
    while (grown < z.treeCount) {
        long base = z.keepAllTrees ? static_cast<long>(grown) * z.nodeCapacity : 0;
        LastTree tree = treeSlice(out, tw, z.nodeCapacity, base);
        clearTree(tree, z.sampleCount, tw);
        if (omegaDrawn) // only variables of the previous list can carry a flag
            for (int k = 0; k < z.varsPerTree; k++)
                tw.splitVarFlag[tw.omega[k]] = 0;
        clearArray(tw.inBag, z.sampleCount);
        clearArray(tw.sampleWeight, z.sampleCount);
        int minNodeSize =
            weightSamples(data, z.sampleCount, z.classCount, tw.sampleWeight, tw.growth.classTotal);
        for (int i = 0; i < z.sampleCount; i++)
            tw.inBag[i] = 1;
        chooseVariables(z, rankedVar, tw.omega, random);
        omegaDrawn = true;
        GrowthInput in = {data.classLabel, tw.sampleWeight, z.classCount, minNodeSize, 0,
                          tw.omega,        z.varsPerTree};
        int nodeCount = trees.grow(tw.inBag, in, tree.record, tw.growth, work.giniDecrease,
                                   tw.splitVarFlag, random);
        out.treeNodeCount[grown] = nodeCount;
        if (nodeCount == 1) {
            failedAttempts++;
            if (!z.drawnLists() || failedAttempts >= MAX_LEARN_ATTEMPTS)
                return Failure{NO_SPLITTING_LIST, failedAttempts};
            hooks.interruptPoint();
            continue;
        }
        failedAttempts = 0;
        grown++;
        measureForests(z, data, tree, out, work, nodeCount, grown, random);
        hooks.interruptPoint(); // between trees, so that a long run can be stopped
    }
    hooks.interruptPoint();
    hooks.endDraws();
    return noFailure();
}

} // namespace quill
