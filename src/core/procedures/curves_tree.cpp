/*
 * Supplies the steps for one tree of the curves run, from weighting the samples to adding its
 * votes to the forest. growCurvesTree repeats clearing, weighting, choosing variables and growing
 * until the root splits or it gives up. classifyWithTree then sends both sample sets through the
 * tree, and measureForests turns those classes into one point of each error curve. The votes and
 * forest classes in CurvesOutputs build up from tree to tree, so clearOutputs must run before the
 * first tree and measureForests must be called in tree order.
 */
#include "core/common/fill.h"
#include "core/error/error_rates.h"
#include "core/procedures/curves_tree.h"
#include "core/tree/tree_predict.h"

namespace quill {

namespace {

void chooseVariables(const CurvesSettings &z, const int *rankedVar, int *varList,
                     RandomSource &random)
{
    clearArray(varList, z.varsPerTree);
    // Drawn lists are drawn with replacement, so a variable can occur twice. With topVarCount 10,
    // a draw of 0.37 gives index 3, the fourth best variable; the draw must stay below 1 to remain
    // within the ranking.
    for (int k = 0; k < z.varsPerTree; k++)
        varList[k] = z.drawnLists() ? rankedVar[static_cast<int>(random.uniform() * z.topVarCount)]
                                  : rankedVar[k];
}

} // namespace

int weightSamples(const CurvesData &data, int sampleCount, int classCount, double *sampleWeight,
                  double *classTotal)
{
    clearArray(classTotal, classCount);
    for (int i = 0; i < sampleCount; i++) {
        int c = data.classLabel[i];
        // Labels count from 1, the class arrays from 0.
        classTotal[c - 1] += data.classPrior[c - 1];
        sampleWeight[i] = data.classPrior[c - 1];
    }
    double smallest = classTotal[0];
    for (int k = 1; k < classCount; k++)
        if (classTotal[k] < smallest)
            smallest = classTotal[k];
    // Totals of 14.4 and 20.0 give 14. A class without samples has total 0, so the result is then
    // at most 0.
    return static_cast<int>(smallest);
}

void clearOutputs(const CurvesSettings &z, CurvesOutputs &out)
{
    // Widened before multiplying: 100000 samples of 30000 classes would overflow a 32-bit int.
    clearArray(out.trainVotes, static_cast<long>(z.sampleCount) * z.classCount);
    clearArray(out.testVotes, static_cast<long>(z.testCount) * z.classCount);
    clearArray(out.trainError, z.treeCount);
    clearArray(out.testError, z.treeCount);
    clearArray(out.trainForestClass, z.sampleCount);
    clearArray(out.testForestClass, z.testCount);
    clearArray(out.treeNodeCount, z.treeCount);
}

GrownTree growCurvesTree(const CurvesSettings &z, const CurvesData &data, const int *rankedVar,
                           const TreeRecord &tree, TreeWork &tw, PackedTrees &trees,
                           RandomSource &random, const RunHooks &hooks)
{
    for (int failedAttempts = 1;; failedAttempts++) {
        clearForAttempt(tree, tw, z.sampleCount);
        // Only variables of the previous list can carry a flag.
        for (int k = 0; k < z.varsPerTree; k++)
            tw.splitVarFlag[tw.varList[k]] = 0;
        clearArray(tw.inBag, z.sampleCount);
        clearArray(tw.sampleWeight, z.sampleCount);
        int minNodeSize =
            weightSamples(data, z.sampleCount, z.classCount, tw.sampleWeight, tw.growth.classTotal);
        // Each sample is in the bag exactly once; there is no resampling, so attempts differ by
        // their variable list and the draws made while growing.
        for (int i = 0; i < z.sampleCount; i++)
            tw.inBag[i] = 1;
        chooseVariables(z, rankedVar, tw.varList, random);
        GrowthInput in = {data.classLabel, tw.sampleWeight, z.classCount, minNodeSize, 0,
                          tw.varList,        z.varsPerTree};
        int nodeCount = trees.grow(tw.inBag, in, tree, tw.growth, tw.giniDecrease,
                                   tw.splitVarFlag, random);
        if (nodeCount != 1)
            return GrownTree{nodeCount, noFailure()};
        // A fixed list would come out the same on the next attempt, so retrying is left to drawn
        // lists.
        if (!z.drawnLists() || failedAttempts >= MAX_LEARN_ATTEMPTS)
            return GrownTree{1, Failure{NO_SPLITTING_LIST, failedAttempts}};
        hooks.interruptPoint();
    }
}

void classifyWithTree(const CurvesData &data, const TreeRecord &tree, int nodeCount,
                      NodeStep *steps, int *testClass, int *testNode, int *trainClass,
                      int *trainNode, bool trainMayMiss)
{
    // Thresholds come first because both passes below send samples through the finished tree.
    setThresholds(data.train, tree.nodes, tree.splitLow, tree.splitHigh, nodeCount);
    classifyThroughSteps(data.test, tree.nodes, nodeCount, steps, testClass, testNode, nullptr,
                         0, data.testMayMiss);
    classifyThroughSteps(data.train, tree.nodes, nodeCount, steps, trainClass, trainNode, nullptr,
                         0, trainMayMiss);
}

void measureForests(const CurvesSettings &z, const CurvesData &data, CurvesOutputs &out,
                    const int *testClass, const int *trainClass, int treeNumber,
                    RandomSource &random)
{
    ForestVotes test = {z.testCount,       z.classCount,     data.testLabel, out.testForestClass,
                        data.voteDivisor, z.useClassWeight, data.classWeight};
    // Tree 1 writes entry 0. The slot's present value, zero after clearOutputs, is also passed in
    // to addTreeVotes.
    double *testSlot = out.testError + treeNumber - 1;
    *testSlot = addTreeVotes(test, FlatRows<double>{out.testVotes, z.classCount}, testClass,
                             treeNumber, *testSlot, random);
    ForestVotes train = {z.sampleCount,     z.classCount,     data.classLabel,
                         out.trainForestClass, data.voteDivisor, z.useClassWeight,
                         data.classWeight};
    double *trainSlot = out.trainError + treeNumber - 1;
    *trainSlot = addTreeVotes(train, FlatRows<int>{out.trainVotes, z.classCount}, trainClass,
                              treeNumber, *trainSlot, random);
}

} // namespace quill
