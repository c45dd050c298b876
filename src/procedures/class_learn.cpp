// Learning on a fixed ranking: trees grown one after another on all
// training samples, each on variables from the head of the ranking, with the
// test and training error of the forest so far after every tree.
#include <R_ext/Error.h>
#include <R_ext/Memory.h>
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include "quill.h"
#include "procedures/input_checks.h"
#include "procedures/work_space.h"
#include "procedures/tree_strategies.h"

namespace quill {

namespace {

// Consecutive one-node trees from drawn lists before the call gives up.
const int MAX_LEARN_ATTEMPTS = 10000;

// Carries the scalar arguments, read once from their .C() pointers, to the helpers below.
// classCount is already 2 where the caller passed 1.
struct LearnSizes {
    int varCount, sampleCount, classCount, treeCount, varsPerTree, topVarCount, testCount;
    int nodeCapacity, useClassWeight;
    // True when topVarCount exceeds varsPerTree. With 50 and 10, each tree draws 10 variables from
    // the best 50; with 10 and 10, or 5 and 10, every tree uses the best 10.
    bool drawnLists;
};

// Rf_error does not return, so each check can rely on those above it. The labels in particular
// have to be verified before the loop further down uses them as indices into classPrior.
void checkLearnInput(const LearnSizes &z, const int *classLabel,
                     const int *testLabel, const double *classPrior)
{
    requireCount(z.varCount, "varCount");
    requireCount(z.sampleCount, "sampleCount");
    requireCount(z.treeCount, "treeCount");
    requireCount(z.testCount, "testCount");
    requireCount(z.topVarCount, "topVarCount");
    requireAtLeast(z.varsPerTree, 1, "varsPerTree");
    requireAtMost(z.varsPerTree, z.varCount, "varsPerTree", "the number of variables");
    // Without drawn lists topVarCount is at most varsPerTree, which the line above has already
    // bounded by the number of variables.
    if (z.drawnLists)
        requireAtMost(z.topVarCount, z.varCount, "topVarCount", "the number of variables");
    requireNodeCapacity(z.nodeCapacity);
    // The factor 2.0 makes the product a double, so a capacity too large to double as an int is
    // reported instead of overflowing.
    requireVectorLength(2.0 * z.nodeCapacity, "'childNode' (2 x nodeCapacity)");
    requireVectorLength(static_cast<double>(z.varCount) * z.sampleCount,
                        "'x' (varCount x sampleCount)");
    requireVectorLength(static_cast<double>(z.varCount) * z.testCount,
                        "'testX' (varCount x testCount)");
    requireVectorLength(static_cast<double>(z.classCount) * z.sampleCount,
                        "'trainVotes' (classCount x sampleCount)");
    requireVectorLength(static_cast<double>(z.classCount) * z.testCount,
                        "'testVotes' (classCount x testCount)");
    if (z.sampleCount < 1)
        Rf_error("there are no training samples ('sampleCount' is 0)");
    requireLabels(classLabel, z.sampleCount, z.classCount, "classLabel");
    requireLabels(testLabel, z.testCount, z.classCount, "testLabel");
    requireNonNegativeFinite(classPrior, z.classCount, "classPrior");
    // One sample from a class with a positive prior is enough to pass. A positive prior on a class
    // that does not occur in the labels does not count.
    bool weighted = false;
    for (int i = 0; i < z.sampleCount; i++)
        if (classPrior[classLabel[i] - 1] > 0.0)
            weighted = true;
    if (!weighted)
        Rf_error("every class present in 'classLabel' has a 'classPrior' of 0: no sample "
                 "carries weight, so no tree can split");
}

// Whether the root can split on variable v: walks its order as the split
// search does at the root, with the same sums, looking for a cut between two
// different values that leaves more than 1e-5 of weight on either side.
bool rootSplitsOn(ColumnStore &store, int v, const double *sampleWeight, double totalWeight)
{
    // The order of a column has to exist before orderOf is read.
    ensureSorted(store, v);
    const int *order = store.orderOf(v);
    const double *values = store.column(v);
    double leftWeight = 0.0, rightWeight = totalWeight;
    // Stops one short of the end, because a cut after the last sample would leave nothing on the
    // right. With a single sample the loop never runs and the answer is false.
    for (int p = 0; p + 1 < store.sampleCount; p++) {
        // The order holds sample numbers counted from 1, hence the - 1 at every lookup.
        double w = sampleWeight[order[p] - 1];
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        // For sorted values 1, 1, 2 with unit weights, the first step finds equal neighbours and
        // goes on; the second finds 1 < 2 with weight 2 on the left and 1 on the right, so the
        // root can split.
        if (values[order[p] - 1] < values[order[p + 1] - 1] && rightWeight > 1e-05 &&
            leftWeight > 1e-05)
            return true;
    }
    return false;
}

// Every tree starts from the same weighted root, so when no variable within
// reach of the lists can split it, no tree can ever be grown.
void requireSplittableRoot(const LearnSizes &z, ColumnStore &store, const int *rankedVar,
                           const int *classLabel, const double *classPrior,
                           double *sampleWeight, double *classTotal)
{
    // Uses sampleWeight and classTotal as scratch; classLearn fills both again for every tree.
    for (int k = 0; k < z.classCount; k++)
        classTotal[k] = 0.0;
    for (int i = 0; i < z.sampleCount; i++) {
        int c = classLabel[i];
        classTotal[c - 1] += classPrior[c - 1];
        sampleWeight[i] = classPrior[c - 1];
    }
    double totalWeight = 0.0;
    for (int k = 0; k < z.classCount; k++)
        totalWeight += classTotal[k];
    // Drawn lists can contain any of the topVarCount best variables, a fixed list just the first
    // varsPerTree. One variable that splits is enough, so the search stops at the first.
    int reach = z.drawnLists ? z.topVarCount : z.varsPerTree;
    for (int r = 0; r < reach; r++)
        if (rootSplitsOn(store, rankedVar[r], sampleWeight, totalWeight))
            return;
    Rf_error("none of the %d best-ranked variables that the trees may use separates the "
             "weighted training samples (a variable must take two different values, with "
             "more than 1e-5 of class prior weight on either side): no tree can split",
             reach);
}

void rankVariables(const double *varScore, int varCount, double *scoreKeys, int *rankedVar)
{
    for (int i = 0; i < varCount; i++) {
        scoreKeys[i] = varScore[i];
        rankedVar[i] = i;
    }
    revsort(scoreKeys, rankedVar, varCount);
}

// Draws with replacement, so a variable may appear more than once in a list. unif_rand lies
// strictly between 0 and 1, so the truncated product is a valid rank: 0.73 * 50 = 36.5 picks rank
// 36. A fixed list consumes no random numbers here.
void chooseVariables(const LearnSizes &z, const int *rankedVar, int *omega)
{
    zeroInt(omega, z.varsPerTree);
    for (int k = 0; k < z.varsPerTree; k++)
        omega[k] = z.drawnLists ? rankedVar[static_cast<int>(unif_rand() * z.topVarCount)]
                                : rankedVar[k];
}

} // namespace

} // namespace quill

// After the checks it grows trees until treeCount of them have split, updating both error curves
// after each one. The node arrays are cleared and reused for every tree, so on return they
// describe the last tree only. What remains per tree is the node count and the two error rates,
// while the votes build up over the whole forest.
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
    requireAtLeast(*classCount, 1, "classCount");
    LearnSizes z;
    z.varCount = dims[0];
    z.sampleCount = dims[1];
    z.classCount = *classCount == 1 ? 2 : *classCount;
    z.treeCount = *treeCount;
    z.varsPerTree = *varsPerTree;
    z.topVarCount = *topVarCount;
    z.testCount = *testCount;
    z.nodeCapacity = *nodeCapacity;
    z.useClassWeight = *useClassWeight;
    // Has to be set before checkLearnInput, which reads it.
    z.drawnLists = z.topVarCount > z.varsPerTree;
    const int V = z.varCount, n = z.sampleCount, K = z.classCount, M = z.nodeCapacity;

    checkLearnInput(z, classLabel, testLabel, classPrior);
    double *scoreKeys = workArray<double>(V);
    int *rankedVar = workArray<int>(V);
    // The ranking comes before the root check, which walks the variables in this order.
    rankVariables(varScore, V, scoreKeys, rankedVar);
    double *sampleWeight = workArray<double>(n);
    double *classTotal = workArray<double>(K);
    ColumnStore store = makeColumnStore(x, V, n, "x");
    // Stops hopeless input before the loop starts. Drawn lists can still miss the splitting
    // variables by chance, so the loop keeps its own count of failures.
    requireSplittableRoot(z, store, rankedVar, classLabel, classPrior, sampleWeight, classTotal);

    matrixdouble *testVoteView = matrixdoubleMatrixfromV(z.testCount, K, testVotes);
    matrix *trainVoteView = matrixMatrixfromV(n, K, trainVotes);
    int *omega = workArray<int>(z.varsPerTree);
    int *inBag = workArray<int>(n);
    int *testTreeClass = workArray<int>(z.testCount);
    int *testTerminalNode = workArray<int>(z.testCount);
    int *trainTreeClass = workArray<int>(n);
    int *trainTerminalNode = workArray<int>(n);
    double *giniDecrease = workArray<double>(V);
    int *splitVarFlag = workArray<int>(V);
    int *splitLow = workArray<int>(M);
    int *splitHigh = workArray<int>(M);
    int *nodeSpan = workArray<int>(M);
    int *nodeFirstPos = workArray<int>(M);
    double *nodeClassTotal = workArray<double>(static_cast<long>(M) * K);
    double *classTotalLeft = workArray<double>(K);
    double *classTotalRight = workArray<double>(K);
    int *goesLeft = workArray<int>(n);
    int *nodeSamples = workArray<int>(n);

    for (long i = 0; i < static_cast<long>(n) * K; i++)
        trainVotes[i] = 0;
    for (long i = 0; i < static_cast<long>(z.testCount) * K; i++)
        testVotes[i] = 0.0;
    zeroDouble(trainError, z.treeCount);
    zeroDouble(testError, z.treeCount);
    zeroInt(trainForestClass, n);
    zeroInt(testForestClass, z.testCount);

    // The last argument is true when all trees share one variable list.
    PackedTrees trees = makePackedTrees(store, z.varsPerTree, !z.drawnLists);

    R_CheckUserInterrupt();
    // Loads R's random state, which unif_rand in chooseVariables needs; PutRNGstate at the end
    // writes the advanced state back to R.
    GetRNGstate();
    zeroInt(treeNodeCount, z.treeCount);
    // The record points at arrays that live through the whole loop, so it is built once and only
    // their contents are reset.
    TreeRecord tree = {childNode, nodeState, splitVar, splitLow, splitHigh, terminalClass, M};
    // grown counts the trees that have split and failedAttempts the failures since the last of
    // them, so a success resets the second.
    int grown = 0, failedAttempts = 0;
    bool omegaDrawn = false;
    while (grown < z.treeCount) {
        // Clears what the previous tree or failed attempt left behind. childNode has two entries
        // per node, hence twice the capacity.
        zeroInt(nodeState, M);
        zeroInt(childNode, 2 * M);
        zeroDouble(splitValue, M);
        zeroInt(terminalClass, M);
        zeroInt(splitVar, M);
        // Has to run before chooseVariables overwrites omega, the only record of which flags to
        // clear. On the first pass no list exists yet, which omegaDrawn marks.
        if (omegaDrawn) // only variables of the previous list can carry a flag
            for (int k = 0; k < z.varsPerTree; k++)
                splitVarFlag[omega[k]] = 0;
        zeroInt(nodeSamples, n);
        zeroDouble(classTotal, K);
        zeroInt(inBag, n);
        zeroDouble(sampleWeight, n);
        // Every sample is in the bag once, with no resampling, and weighs its class prior. The
        // training error is therefore measured on samples that the trees were grown on.
        for (int i = 0; i < n; i++) {
            int c = classLabel[i];
            classTotal[c - 1] += classPrior[c - 1];
            sampleWeight[i] = classPrior[c - 1];
            inBag[i] = 1;
        }
        // Takes the smallest weighted class total, which is cut to an int when passed on. With 30
        // and 12 samples and priors of 0.5 the totals are 15 and 6, giving 6; a class with no
        // samples gives 0.
        double smallest = classTotal[0];
        for (int k = 1; k < K; k++)
            if (classTotal[k] < smallest)
                smallest = classTotal[k];
        chooseVariables(z, rankedVar, omega);
        omegaDrawn = true;
        GrowthInput in = {classLabel, sampleWeight, K, static_cast<int>(smallest), 0, omega,
                          z.varsPerTree};
        GrowthWork work = {nodeFirstPos, nodeSpan, nodeClassTotal, classTotal,
                           classTotalLeft, classTotalRight, goesLeft, nodeSamples};
        int nodeCount = trees.grow(inBag, in, tree, work, giniDecrease, splitVarFlag);
        // A failed attempt leaves its 1 in this slot, but grown does not advance, so the next
        // attempt overwrites it.
        treeNodeCount[grown] = nodeCount;
        // A count of 1 means that the root stayed a leaf.
        if (nodeCount == 1) {
            // A fixed list meets the same root every time: one failure is final.
            failedAttempts++;
            if (!z.drawnLists || failedAttempts >= MAX_LEARN_ATTEMPTS)
                Rf_error("no tree could split its root (%d attempt%s): the variables of the "
                         "lists never separate the weighted training samples",
                         failedAttempts, failedAttempts == 1 ? "" : "s");
            // A retry skips the interrupt check at the bottom of the loop, and thousands of them
            // may follow one another.
            R_CheckUserInterrupt();
            continue;
        }
        failedAttempts = 0;
        // Has to come before the predictions: they read splitValue, which was cleared above, and
        // not the low and high split positions that the growth leaves.
        Xtranslate(x, V, M, n, splitVar, splitLow, splitHigh, splitValue, nodeState, nodeCount);
        predictClassTree(testX, z.testCount, V, childNode, nodeState, splitValue, splitVar,
                         terminalClass, testTreeClass, testTerminalNode);
        // Incremented before the error routines, which take a tree number counted from 1. The
        // first tree is number 1 and writes its error to entry 0.
        grown++;
        TestSetError(testVoteView, testTreeClass, testLabel, testForestClass, z.testCount, K,
                     grown, testError + grown - 1, voteDivisor, z.useClassWeight, classWeight);
        predictClassTree(x, n, V, childNode, nodeState, splitValue, splitVar, terminalClass,
                         trainTreeClass, trainTerminalNode);
        inbagError(n, K, classLabel, trainVoteView, trainError + grown - 1, trainForestClass,
                   voteDivisor, trainTreeClass, grown, z.useClassWeight, classWeight);
        R_CheckUserInterrupt(); // between trees, so that a long run can be stopped
    }
    R_CheckUserInterrupt();
    PutRNGstate();
}
