/*
 * Ranks variables by score and grows a forest on that fixed ranking, recording test and training
 * error after each tree. Both runs take a tree through the same path: growAcceptedTree,
 * classifyWithTree, then measureForests. runFixedRanking does this in sequence from one random
 * source, so the order of its steps decides the draws. runParallelFixedRanking grows batches on
 * workers, each tree on streams keyed by its number, and then counts votes in tree order on the
 * calling thread. rootSplitsWithinReach tells beforehand whether a variable that can be listed
 * splits the root at all.
 */
#include <chrono>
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
    return work;
}

// Scores 0.2, 0.9, 0.5 give rankedVar 1, 2, 0: variable numbers from 0, best first. revsort
// reorders its keys in place, so they are copied to scoreKeys, which ends up in decreasing order
// while varScore stays untouched.
void rankVariables(const double *varScore, int varCount, double *scoreKeys, int *rankedVar)
{
    for (int i = 0; i < varCount; i++) {
        scoreKeys[i] = varScore[i];
        rankedVar[i] = i;
    }
    revsort(scoreKeys, rankedVar, varCount);
}

namespace {

// Every sample weighted by its class prior; fills sampleWeight and the
// class totals, and returns their smallest entry truncated toward zero.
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
    // The result becomes the minimum node size of the tree. With 30 samples of prior 0.5 and 10 of
    // prior 1.25 the totals are 15 and 12.5, which gives 12.
    return static_cast<int>(smallest);
}

// Walks v's order as the split search does at the root, with the same sums.
bool rootSplitsOn(ColumnStore &store, int v, const PresortWork &presort,
                  const double *sampleWeight, double totalWeight)
{
    // The order is read right below, so the column has to be sorted by now.
    ensureSorted(store, v, presort);
    const int *order = store.orderOf(v);
    const double *values = store.column(v);
    double leftWeight = 0.0, rightWeight = totalWeight;
    for (int p = 0; p + 1 < store.sampleCount; p++) {
        // The order holds sample numbers from 1, hence the - 1 here and in the comparison below.
        double w = sampleWeight[order[p] - 1];
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        // A cut needs a strict rise between neighbours and more than 1e-05 of weight on both
        // sides. Values 2, 2, 5 with unit weights: p = 0 is a tie, and p = 1 has 2 < 5 with
        // weights 2 and 1, so the variable splits. A constant column never does.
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
    // Draws are independent, so a list may name a variable twice. With topVarCount 20, a draw of
    // 0.5 picks rankedVar[10].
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
    clearArray(out.treeNodeCount, z.treeCount);
}

struct TreeSlice {
    TreeRecord record;
    double *splitValue;
};

TreeSlice sliceAt(int *nodeState, int *splitVar, int *childNode, int *terminalClass,
                  double *splitValue, TreeWork &work, int nodeCapacity, long base)
{
    TreeSlice tree;
    // childNode has two entries per node, so its offset is doubled: tree 3 with a capacity of 101
    // starts at 303 in the other arrays and at 606 here. splitLow and splitHigh belong to the work
    // space and have no offset, so the next tree grown in it reuses them.
    tree.record = TreeRecord{childNode + 2 * base, nodeState + base,  splitVar + base,
                             work.splitLow,       work.splitHigh,    terminalClass + base,
                             nodeCapacity};
    tree.splitValue = splitValue + base;
    return tree;
}

TreeSlice outputSlice(const CurveOutputs &out, TreeWork &work, const LearnSettings &z, int t)
{
    // Without keepAllTrees, trees given this slice share offset 0, and the last one written is
    // what remains.
    long base = z.keepAllTrees ? static_cast<long>(t) * z.nodeCapacity : 0;
    return sliceAt(out.nodeState, out.splitVar, out.childNode, out.terminalClass,
                   out.splitValue, work, z.nodeCapacity, base);
}

void clearTree(const TreeSlice &tree, int sampleCount, TreeWork &work)
{
    // The whole capacity is cleared, not just the nodes used, so nothing of a failed attempt or an
    // earlier, larger tree in the same slice survives.
    const int M = tree.record.nodeCapacity;
    clearArray(tree.record.nodeState, M);
    clearArray(tree.record.childNode, 2L * M);
    clearArray(tree.splitValue, M);
    clearArray(tree.record.terminalClass, M);
    clearArray(tree.record.splitVar, M);
    clearArray(work.growth.nodeSamples, sampleCount);
}

// Attempts at one tree until its root splits (a fixed list fails at once,
// drawn lists after MAX_LEARN_ATTEMPTS); returns its node count, or 1 with
// the failure set. *listDrawn tells whether a previous list left flags.
int growAcceptedTree(const LearnSettings &z, const LearnData &data, const int *rankedVar,
                     const TreeSlice &tree, TreeWork &tw, PackedTrees &trees, bool *listDrawn,
                     RandomSource &random, const RunHooks &hooks, int *nodeCountSlot,
                     Failure *failure)
{
    *failure = noFailure();
    for (int failedAttempts = 1;; failedAttempts++) {
        clearTree(tree, z.sampleCount, tw);
        if (*listDrawn) // only variables of the previous list can carry a flag
            for (int k = 0; k < z.varsPerTree; k++)
                tw.splitVarFlag[tw.omega[k]] = 0;
        clearArray(tw.inBag, z.sampleCount);
        clearArray(tw.sampleWeight, z.sampleCount);
        int minNodeSize =
            weightSamples(data, z.sampleCount, z.classCount, tw.sampleWeight, tw.growth.classTotal);
        // The bag is the full training set, each sample once, so the training error is measured on
        // samples the trees were grown on.
        for (int i = 0; i < z.sampleCount; i++)
            tw.inBag[i] = 1;
        chooseVariables(z, rankedVar, tw.omega, random);
        *listDrawn = true;
        GrowthInput in = {data.classLabel, tw.sampleWeight, z.classCount, minNodeSize, 0,
                          tw.omega,        z.varsPerTree};
        int nodeCount = trees.grow(tw.inBag, in, tree.record, tw.growth, tw.giniDecrease,
                                   tw.splitVarFlag, random);
        *nodeCountSlot = nodeCount;
        // One node means the root found no split. Such a tree would give all samples the same
        // class, so it is not accepted.
        if (nodeCount != 1)
            return nodeCount;
        if (!z.drawnLists() || failedAttempts >= MAX_LEARN_ATTEMPTS) {
            *failure = Failure{NO_SPLITTING_LIST, failedAttempts};
            return 1;
        }
        // Up to MAX_LEARN_ATTEMPTS attempts can pass within one tree, so the run has to be
        // stoppable here too.
        hooks.interruptPoint();
    }
}

// The tree's thresholds and its classes of the test and training samples.
void classifyWithTree(const LearnData &data, const TreeSlice &tree, int nodeCount,
                      NodeStep *steps, int *testClass, int *testNode, int *trainClass,
                      int *trainNode)
{
    const TreeRecord &r = tree.record;
    // Fills splitValue from the split bounds; both passes below read it, so it can't be moved
    // after them.
    setThresholds(data.train, r.splitVar, r.splitLow, r.splitHigh, tree.splitValue,
                  r.nodeState, nodeCount);
    classifyThroughSteps(data.test, r.childNode, r.nodeState, tree.splitValue, r.splitVar,
                         r.terminalClass, nodeCount, steps, testClass, testNode, nullptr);
    classifyThroughSteps(data.train, r.childNode, r.nodeState, tree.splitValue, r.splitVar,
                         r.terminalClass, nodeCount, steps, trainClass, trainNode, nullptr);
}

// The forests of the first treeNumber trees on the test and training sets,
// the test set first (its vote ties draw first).
void measureForests(const LearnSettings &z, const LearnData &data, CurveOutputs &out,
                    const int *testClass, const int *trainClass, int treeNumber,
                    RandomSource &random)
{
    ForestVotes test = {z.testCount,       z.classCount,     data.testLabel, out.testForestClass,
                        data.voteDivisor, z.useClassWeight, data.classWeight};
    // Entry treeNumber - 1 belongs to the forest of that many trees. The votes behind it
    // accumulate in out, so trees must be passed in one by one, in order.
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

} // namespace

bool rootSplitsWithinReach(const LearnSettings &settings, const LearnData &data,
                           ColumnStore &store, const int *rankedVar, const PresortWork &presort,
                           double *sampleWeight, double *classTotal)
{
    weightSamples(data, settings.sampleCount, settings.classCount, sampleWeight, classTotal);
    double totalWeight = 0.0;
    for (int k = 0; k < settings.classCount; k++)
        totalWeight += classTotal[k];
    // Lists can only contain this many leading variables of the ranking. With varsPerTree 5 and
    // topVarCount 20 the first 20 are tried; with topVarCount 5 the list is fixed and the first 5
    // are.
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
        int nodeCount = growAcceptedTree(z, data, rankedVar, tree, tw, trees, &listDrawn, random,
                                         hooks, out.treeNodeCount + t, &failure);
        if (failure.failed())
            return failure;
        classifyWithTree(data, tree, nodeCount, tw.nodeSteps, work.testTreeClass,
                         work.testTerminalNode, tw.treeClass, tw.terminalNode);
        // Vote ties draw from the same source as growth, so this must come before the next tree
        // grows, or the later draws would change.
        measureForests(z, data, out, work.testTreeClass, tw.treeClass, t + 1, random);
        hooks.interruptPoint(); // between trees, so that a long run can be stopped
    }
    hooks.interruptPoint();
    hooks.endDraws();
    return noFailure();
}

ParallelLearning makeParallelLearning(const LearnSettings &z, ColumnStore &store,
                                      Executor executor, StreamKey key, Arena &arena)
{
    ParallelLearning parallel;
    parallel.executor = executor;
    parallel.key = key;
    parallel.workers = arena.array<LearnWorker>(executor.workers);
    const long M = z.nodeCapacity;
    for (int w = 0; w < executor.workers; w++) {
        LearnWorker &worker = parallel.workers[w];
        worker.learn = makeLearnWork(z, arena);
        // Lists come from the ranking, never from a weight sampler.
        worker.trees = makePackedTrees(store, nullptr, false, z.varsPerTree, !z.drawnLists(),
                                       arena);
        // Room for a single tree, used when its record is not to be kept in the outputs.
        worker.nodeState = arena.array<int>(M);
        worker.splitVar = arena.array<int>(M);
        worker.childNode = arena.array<int>(2 * M);
        worker.terminalClass = arena.array<int>(M);
        worker.splitValue = arena.array<double>(M);
    }
    parallel.batchCapacity = 8 * executor.workers < 64 ? 64 : 8 * executor.workers;
    const long B = parallel.batchCapacity;
    // One row per tree of a batch, because the classes are needed until the calling thread counts
    // their votes.
    parallel.testClasses = arena.array<int>(B * z.testCount);
    parallel.trainClasses = arena.array<int>(B * z.sampleCount);
    parallel.nodeCounts = arena.array<int>(B);
    parallel.failures = arena.array<Failure>(B);
    parallel.targetSeconds = 0.1;
    return parallel;
}

namespace {

struct LearnBatch {
    const LearnSettings *settings;
    const LearnData *data;
    const int *rankedVar;
    CurveOutputs *out;
    ParallelLearning *parallel;
    int firstTree;
};

void growLearnTree(void *context, int index, int workerNumber)
{
    LearnBatch &batch = *static_cast<LearnBatch *>(context);
    const LearnSettings &z = *batch.settings;
    ParallelLearning &parallel = *batch.parallel;
    LearnWorker &worker = parallel.workers[workerNumber];
    TreeWork &tw = worker.learn.tree;
    const int t = batch.firstTree + index;
    // Without keepAllTrees, only the last tree writes to the outputs, so no two workers share that
    // slice. With it, each tree has its own.
    TreeSlice tree = (z.keepAllTrees || t == z.treeCount - 1)
                         ? outputSlice(*batch.out, tw, z, t)
                         : sliceAt(worker.nodeState, worker.splitVar, worker.childNode,
                                   worker.terminalClass, worker.splitValue, tw,
                                   z.nodeCapacity, 0);
    // Keyed by the tree's number, not by worker or batch, so the draws do not depend on how the
    // trees are shared out.
    TreeStream stream = openStream(parallel.key, STREAM_GROW, static_cast<std::uint32_t>(t));
    RandomSource random = sourceOf(stream);
    // Empty hooks: interrupts are handled between batches on the calling thread, not from a
    // worker.
    RunHooks none = {};
    bool listDrawn = true; // flags of whatever list this worker grew last
    int nodeCount = growAcceptedTree(z, *batch.data, batch.rankedVar, tree, tw, worker.trees,
                                     &listDrawn, random, none, parallel.nodeCounts + index,
                                     parallel.failures + index);
    if (parallel.failures[index].failed())
        return;
    classifyWithTree(*batch.data, tree, nodeCount, tw.nodeSteps,
                     parallel.testClasses + static_cast<long>(index) * z.testCount,
                     worker.learn.testTerminalNode,
                     parallel.trainClasses + static_cast<long>(index) * z.sampleCount,
                     tw.terminalNode);
}

} // namespace

Failure runParallelFixedRanking(const LearnSettings &settings, const LearnData &data,
                                const int *rankedVar, CurveOutputs &out,
                                ParallelLearning &parallel, const RunHooks &hooks)
{
    const LearnSettings &z = settings;
    clearOutputs(z, out);
    // Growth resets just the flags of the worker's previous list, so each worker must start the
    // run with none set.
    for (int w = 0; w < parallel.executor.workers; w++)
        clearArray(parallel.workers[w].learn.tree.splitVarFlag, z.varCount);
    hooks.interruptPoint();
    LearnBatch batch = {&settings, &data, rankedVar, &out, &parallel, 0};
    int size = parallel.executor.workers;
    while (batch.firstTree < z.treeCount) {
        // The last batch is cut to the trees left; the cap below keeps a batch within the slots
        // allocated for it.
        if (size > z.treeCount - batch.firstTree)
            size = z.treeCount - batch.firstTree;
        if (size > parallel.batchCapacity)
            size = parallel.batchCapacity;
        auto start = std::chrono::steady_clock::now();
        parallel.executor.run(size, &growLearnTree, &batch);
        // Times the growth alone; counting the votes is not included.
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Votes are added in tree order whichever worker finished first, since each curve entry
        // covers the trees up to it. If several trees failed, the one with the lowest number is
        // reported.
        for (int i = 0; i < size; i++) {
            const int t = batch.firstTree + i;
            out.treeNodeCount[t] = parallel.nodeCounts[i];
            if (parallel.failures[i].failed())
                return parallel.failures[i];
            TreeStream stream =
                openStream(parallel.key, STREAM_VOTES, static_cast<std::uint32_t>(t));
            RandomSource random = sourceOf(stream);
            measureForests(z, data, out, parallel.testClasses + static_cast<long>(i) * z.testCount,
                           parallel.trainClasses + static_cast<long>(i) * z.sampleCount, t + 1,
                           random);
        }
        batch.firstTree += size;
        hooks.interruptPoint();
        // Aims at batches near targetSeconds. With 0.1, a batch under 0.05 s doubles the next and
        // one over 0.2 s halves it, if it exceeds the worker count. Four workers with quick trees
        // go 4, 8, 16, 32, 64. Timing changes the batch sizes but not the results, as streams
        // depend on tree numbers.
        if (took.count() < parallel.targetSeconds / 2)
            size *= 2;
        else if (took.count() > parallel.targetSeconds * 2 && size > parallel.executor.workers)
            size /= 2;
    }
    return noFailure();
}

} // namespace quill
