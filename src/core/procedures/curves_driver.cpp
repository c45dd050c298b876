/*
 * Runs the forest whose error curves are wanted: trees grow in batches on an executor, and their
 * votes are counted one tree at a time on the caller's thread. makeCurvesTrees sets up per-worker
 * scratch and per-tree batch slots. runCurves clears the outputs and hands runTreeBatches two
 * callbacks: growCurvesBatchTree fills the slot of its index, and SettleCurvesTree reads that slot
 * afterwards. Both find a tree's slot by subtracting the batch's first tree from its number.
 */
#include "core/common/fill.h"
#include "core/procedures/curves_driver.h"
#include "core/procedures/curves_tree.h"

namespace quill {

CurvesTrees makeCurvesTrees(const CurvesSettings &z, ColumnStore &store, Executor executor,
                                TreeDraws draws, Arena &arena)
{
    CurvesTrees trees;
    trees.executor = executor;
    trees.draws = draws;
    trees.workers = arena.array<CurvesWorker>(executor.workers);
    for (int w = 0; w < executor.workers; w++) {
        CurvesWorker &worker = trees.workers[w];
        worker.tree = makeTreeWork(z.varCount, z.sampleCount, z.classCount, z.nodeCapacity,
                                   z.varsPerTree, arena);
        // Scratch of one worker, overwritten by its next tree. The predicted classes can't live
        // here, because they are read after the batch has grown; they go to testClasses and
        // trainClasses.
        worker.testTerminalNode = arena.array<int>(z.testCount);
        // Lists come from the ranking, never from a weight sampler.
        worker.trees = makePackedTrees(store, nullptr, z.varsPerTree, !z.drawnLists(), arena);
        worker.own = allocateNodeArrays(z.nodeCapacity, 1, arena);
    }
    // Batches of several workers grow up to a few per worker.
    const int poolCapacity = 8 * executor.workers < 64 ? 64 : 8 * executor.workers;
    // A batch of one on the caller's thread means a tree's votes are settled before the next tree
    // grows, so a shared source is drawn from in tree order. Otherwise 4 workers get 64 slots and
    // 12 get 96.
    trees.batchCapacity = executor.onCallerThread ? 1 : poolCapacity;
    // Held as long so that the products below are not computed in int.
    const long B = trees.batchCapacity;
    trees.testClasses = arena.array<int>(B * z.testCount);
    trees.trainClasses = arena.array<int>(B * z.sampleCount);
    trees.nodeCounts = arena.array<int>(B);
    trees.failures = arena.array<Failure>(B);
    return trees;
}

namespace {

struct CurvesBatch {
    const CurvesSettings *settings;
    const CurvesData *data;
    const int *rankedVar;
    CurvesOutputs *out;
    CurvesTrees *trees;
    RunHooks taskHooks; // the run's on the caller's thread, else none
    int firstTree;
};

void growCurvesBatchTree(void *context, int index, int workerNumber)
{
    CurvesBatch &batch = *static_cast<CurvesBatch *>(context);
    const CurvesSettings &z = *batch.settings;
    CurvesTrees &trees = *batch.trees;
    CurvesWorker &worker = trees.workers[workerNumber];
    const int t = batch.firstTree + index;
    TreeRecord tree = recordOfTree(batch.out->nodes, worker.own, z.keepAllTrees, t, z.treeCount,
                                   worker.tree);
    TreeStream stream;
    RandomSource random = trees.draws.forTree(stream, STREAM_GROW, static_cast<std::uint32_t>(t));
    GrownTree grown = growCurvesTree(z, *batch.data, batch.rankedVar, tree, worker.tree,
                                       worker.trees, random, batch.taskHooks);
    trees.nodeCounts[index] = grown.nodeCount;
    trees.failures[index] = grown.failure;
    // The class slots of a failed tree stay unwritten. SettleCurvesTree therefore checks the
    // failure before it touches them.
    if (grown.failure.failed())
        return;
    classifyWithTree(*batch.data, tree, grown.nodeCount, worker.tree.nodeSteps,
                     trees.testClasses + static_cast<long>(index) * z.testCount,
                     worker.testTerminalNode,
                     trees.trainClasses + static_cast<long>(index) * z.sampleCount,
                     worker.tree.terminalNode, worker.trees.mayMiss(tree.nodes, grown.nodeCount));
}

// What follows a tree's growth on the caller's thread, in tree order.
struct SettleCurvesTree {
    const CurvesSettings &z;
    const CurvesData &data;
    CurvesOutputs &out;
    CurvesTrees &trees;
    // A reference to the batch's own firstTree, which runTreeBatches is given a pointer to. A copy
    // would keep the first batch's value and give wrong slots later.
    const int &firstTree;
    Failure operator()(int t)
    {
        const int index = t - firstTree;
        out.treeNodeCount[t] = trees.nodeCounts[index];
        if (trees.failures[index].failed())
            return trees.failures[index];
        // Vote ties have a stream apart from growth, so the number of draws a tree took to grow
        // does not shift its tie breaks.
        TreeStream stream;
        RandomSource random =
            trees.draws.forTree(stream, STREAM_VOTES, static_cast<std::uint32_t>(t));
        measureForests(z, data, out, trees.testClasses + static_cast<long>(index) * z.testCount,
                       trees.trainClasses + static_cast<long>(index) * z.sampleCount, t + 1,
                       random);
        return noFailure();
    }
};

} // namespace

Failure runCurves(const CurvesSettings &settings, const CurvesData &data,
                        const int *rankedVar, CurvesOutputs &out, CurvesTrees &trees,
                        const RunHooks &hooks)
{
    const CurvesSettings &z = settings;
    clearOutputs(z, out);
    // growCurvesTree resets just the flags of a worker's previous list, so flags left by anything
    // earlier have to go here.
    for (int w = 0; w < trees.executor.workers; w++)
        clearArray(trees.workers[w].tree.splitVarFlag, z.varCount);
    hooks.interruptPoint();
    hooks.beginDraws();
    CurvesBatch batch = {&settings, &data, rankedVar, &out, &trees,
                        trees.executor.onCallerThread ? hooks : RunHooks{}, 0};
    // Must follow batch, since it binds to batch.firstTree.
    SettleCurvesTree settle = {z, data, out, trees, batch.firstTree};
    TreeBatches batches = treeBatches(trees.executor, trees.batchCapacity);
    Failure failure = runTreeBatches(trees.executor, batches, z.treeCount, &batch.firstTree,
                                     &growCurvesBatchTree, &batch, settle, hooks);
    if (failure.failed())
        return failure;
    hooks.interruptPoint();
    hooks.endDraws();
    return noFailure();
}

} // namespace quill
