/*
 * Learns on a fixed ranking with batches of trees grown at once by an executor's workers. Workers
 * grow and classify trees into slots numbered by place in the batch; the calling code then goes
 * through the slots in tree order and adds each tree to the forests' votes and error curves.
 * Growing and vote ties use separate streams opened by tree number, so neither the worker nor the
 * batch a tree falls in affects its draws. The time a batch takes sets only the size of the next
 * one.
 */
#include <chrono>
#include "core/common/fill.h"
#include "core/procedures/learning_tree.h"
#include "core/procedures/parallel_fixed_ranking.h"

namespace quill {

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
        worker.nodeState = arena.array<int>(M);
        worker.splitVar = arena.array<int>(M);
        // Two entries per node, hence twice the node capacity.
        worker.childNode = arena.array<int>(2 * M);
        worker.terminalClass = arena.array<int>(M);
        worker.splitValue = arena.array<double>(M);
    }
    // At least 64 trees, or 8 per worker if that is more: 4 workers give 64, 16 workers give 128.
    // The class arrays below hold one row of samples per tree of a full batch, so this bounds
    // their memory.
    parallel.batchCapacity = 8 * executor.workers < 64 ? 64 : 8 * executor.workers;
    const long B = parallel.batchCapacity;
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

// The worker number picks the scratch space and index picks the result slots, so calls running at
// the same time must not share a worker number.
void growLearnTree(void *context, int index, int workerNumber)
{
    LearnBatch &batch = *static_cast<LearnBatch *>(context);
    const LearnSettings &z = *batch.settings;
    ParallelLearning &parallel = *batch.parallel;
    LearnWorker &worker = parallel.workers[workerNumber];
    TreeWork &tw = worker.learn.tree;
    const int t = batch.firstTree + index;
    // The last tree, or every tree with keepAllTrees, is grown straight into the run's output; the
    // others reuse the worker's own arrays, which the next tree overwrites.
    TreeSlice tree = (z.keepAllTrees || t == z.treeCount - 1)
                         ? outputSlice(*batch.out, tw, z, t)
                         : sliceAt(worker.nodeState, worker.splitVar, worker.childNode,
                                   worker.terminalClass, worker.splitValue, tw,
                                   z.nodeCapacity, 0);
    TreeStream stream = openStream(parallel.key, STREAM_GROW, static_cast<std::uint32_t>(t));
    RandomSource random = sourceOf(stream);
    // Workers get empty hooks; the run's own hooks are called between batches by the loop that
    // started them.
    RunHooks none = {};
    bool listDrawn = true; // flags of whatever list this worker grew last
    int nodeCount = growLearningTree(z, *batch.data, batch.rankedVar, tree, tw, worker.trees,
                                     &listDrawn, random, none, parallel.nodeCounts + index,
                                     parallel.failures + index);
    // A failed tree leaves its class rows unwritten, so the run must look at the failure before it
    // reads them.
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
    // Clears the flags of all variables once per run, because between trees only those of the
    // worker's previous list are reset.
    for (int w = 0; w < parallel.executor.workers; w++)
        clearArray(parallel.workers[w].learn.tree.splitVarFlag, z.varCount);
    hooks.interruptPoint();
    LearnBatch batch = {&settings, &data, rankedVar, &out, &parallel, 0};
    int size = parallel.executor.workers;
    while (batch.firstTree < z.treeCount) {
        if (size > z.treeCount - batch.firstTree)
            size = z.treeCount - batch.firstTree;
        // A larger batch would run past the per-batch arrays. With 4 workers and fast trees the
        // sizes go 4, 8, 16, 32, 64, and the next doubling to 128 is cut back to 64 here.
        if (size > parallel.batchCapacity)
            size = parallel.batchCapacity;
        auto start = std::chrono::steady_clock::now();
        parallel.executor.run(size, &growLearnTree, &batch);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        for (int i = 0; i < size; i++) {
            const int t = batch.firstTree + i;
            out.treeNodeCount[t] = parallel.nodeCounts[i];
            // Slots are read in tree order, so the failure returned is that of the lowest-numbered
            // failed tree, whichever worker finished first. Earlier trees are already in the votes
            // and curves; later ones are not added.
            if (parallel.failures[i].failed())
                return parallel.failures[i];
            // A stream apart from the growing one, so the ties do not depend on how many draws the
            // tree used.
            TreeStream stream =
                openStream(parallel.key, STREAM_VOTES, static_cast<std::uint32_t>(t));
            RandomSource random = sourceOf(stream);
            measureForests(z, data, out, parallel.testClasses + static_cast<long>(i) * z.testCount,
                           parallel.trainClasses + static_cast<long>(i) * z.sampleCount, t + 1,
                           random);
        }
        batch.firstTree += size;
        hooks.interruptPoint();
        // With a target of 0.1 seconds, a batch under 0.05 doubles the next one and a batch over
        // 0.2 halves it, though not once size is down to the number of workers.
        if (took.count() < parallel.targetSeconds / 2)
            size *= 2;
        else if (took.count() > parallel.targetSeconds * 2 && size > parallel.executor.workers)
            size /= 2;
    }
    return noFailure();
}

} // namespace quill
