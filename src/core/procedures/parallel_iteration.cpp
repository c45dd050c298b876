/*
 * Runs one iteration of a weighting run with its trees grown in batches by an executor's workers.
 * The sampler and the workers' tree strategies are first prepared from the run's current weights;
 * each worker then grows trees on streams numbered by iteration and tree and leaves their lists
 * and failures in per-tree slots. After each batch the calling code adds the gradient terms in
 * tree order, and the mean error is stored once all trees are in. The batch size adapts to the
 * measured time and carries over to the next iteration.
 */
#include <chrono>
#include <cstring>
#include "core/common/fill.h"
#include "core/procedures/parallel_iteration.h"
#include "core/procedures/weighting_tree.h"
#include "core/weights/weight_step.h"

namespace quill {

namespace {

struct IterationBatch {
    WeightingRun *run;
    ParallelTrees *parallel;
    int iteration, firstTree;
};

// Where tree t keeps its record: its own slice when every tree is kept,
// else the run's record for the last tree and the worker's for the others.
TreeSlice workerSlice(const WeightingRun &run, TreeWorker &worker, int t)
{
    const WeightingSettings &z = run.settings;
    if (z.keepAllTrees || t == z.treeCount - 1) {
        // With every tree kept, tree 3 at a capacity of 101 nodes starts at entry 303. Otherwise
        // the record holds a single tree and starts at 0.
        long treeBase = z.keepAllTrees ? static_cast<long>(t) * z.nodeCapacity : 0;
        return sliceOfTree(run.forest, worker.work, z.nodeCapacity, treeBase);
    }
    // Only the per-node arrays are swapped for the worker's; the node and bag counts are still the
    // run's, so they are kept for trees whose nodes are not.
    ForestRecord own = {run.forest.treeNodeCount, worker.nodeState,  worker.splitVar,
                        worker.childNode,         worker.terminalClass, worker.splitValue,
                        run.forest.treeBagCount};
    return sliceOfTree(own, worker.work, z.nodeCapacity, 0);
}

void growBatchTree(void *context, int index, int workerNumber)
{
    IterationBatch &batch = *static_cast<IterationBatch *>(context);
    WeightingRun &run = *batch.run;
    ParallelTrees &parallel = *batch.parallel;
    TreeWorker &worker = parallel.workers[workerNumber];
    const int t = batch.firstTree + index, listLength = run.settings.varsPerTree;
    // Numbering by iteration as well as tree gives the same tree number fresh draws in every
    // iteration.
    TreeStream stream = openStream(parallel.key, static_cast<std::uint32_t>(batch.iteration),
                                   static_cast<std::uint32_t>(t));
    RandomSource random = sourceOf(stream);
    RunHooks none = {};
    parallel.failures[t] = growIterationTree(run, worker.work, worker.trees,
                                             workerSlice(run, worker, t), t, random, none);
    // The worker's next tree overwrites omega, while the gradient step needs the list after the
    // whole batch is done, so it is copied to the tree's own row.
    std::memcpy(parallel.lists + static_cast<long>(t) * listLength, worker.work.omega,
                static_cast<std::size_t>(listLength) * sizeof(int));
    // Gains are recorded here, on the worker, because giniDecrease is in the work space that its
    // next tree uses again.
    if (run.statistics)
        recordTreeGains(*run.statistics, t, worker.work.omega, listLength,
                        worker.work.giniDecrease);
}

// Batches grow with the trees' speed, so that interrupts are checked a few
// times a second whatever a tree costs.
int nextBatchSize(int batch, double seconds, const ParallelTrees &parallel)
{
    // With a target of 0.1 seconds and 4 workers, a batch of 8 taking 0.03 seconds becomes 16, one
    // taking 0.3 becomes 4, and one taking 0.1 stays at 8. Doubling stops once the batch reaches 2
    // to the power 20.
    if (seconds < parallel.targetSeconds / 2 && batch < (1 << 20))
        return batch * 2;
    if (seconds > parallel.targetSeconds * 2 && batch > parallel.executor.workers)
        return batch / 2;
    return batch;
}


} // namespace

ParallelTrees makeParallelTrees(const WeightingSettings &z, ColumnStore &store,
                                Executor executor, StreamKey key, Arena &arena)
{
    ParallelTrees parallel;
    parallel.executor = executor;
    parallel.key = key;
    // One sampler serves all workers. It is in the arena so that the address given to their trees
    // outlives this function's local result.
    parallel.sampler = arena.array<VariableSampler>(1);
    *parallel.sampler = makeSampler(z.varCount, arena);
    parallel.workers = arena.array<TreeWorker>(executor.workers);
    const long M = z.nodeCapacity;
    for (int w = 0; w < executor.workers; w++) {
        TreeWorker &worker = parallel.workers[w];
        worker.work = makeTreeWork(z.varCount, z.sampleCount, z.classCount, z.nodeCapacity,
                                   z.varsPerTree, arena);
        worker.trees = makePackedTrees(store, parallel.sampler, false, z.varsPerTree, false, arena);
        worker.nodeState = arena.array<int>(M);
        worker.splitVar = arena.array<int>(M);
        worker.childNode = arena.array<int>(2 * M);
        worker.terminalClass = arena.array<int>(M);
        worker.splitValue = arena.array<double>(M);
    }
    // Lists and failures have a slot for each tree of the run, not of a batch, so they are indexed
    // by tree number whatever the batch size.
    parallel.lists = arena.array<int>(static_cast<long>(z.treeCount) * z.varsPerTree);
    parallel.failures = arena.array<Failure>(z.treeCount);
    parallel.targetSeconds = 0.1;
    parallel.batchSize = executor.workers;
    return parallel;
}

Failure runParallelIteration(WeightingRun &run, ParallelTrees &parallel, const RunHooks &hooks,
                             int iteration)
{
    const WeightingSettings &z = run.settings;
    beginIteration(run);
    // Must be done before any tree is grown: the workers draw their lists from this shared
    // sampler, which is set up once per iteration.
    prepareIndexSampler(*parallel.sampler, run.proba);
    for (int w = 0; w < parallel.executor.workers; w++)
        parallel.workers[w].trees.beginIteration(run.proba, parallel.workers[w].work.splitVarFlag);
    hooks.interruptPoint();
    clearArray(run.forest.treeNodeCount, z.treeCount);
    IterationBatch batch = {&run, &parallel, iteration, 0};
    while (batch.firstTree < z.treeCount) {
        int size = parallel.batchSize;
        if (size > z.treeCount - batch.firstTree)
            size = z.treeCount - batch.firstTree;
        auto start = std::chrono::steady_clock::now();
        parallel.executor.run(size, &growBatchTree, &batch);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Floating-point sums depend on the order of their terms, so adding in tree order rather
        // than as workers finish gives the same gradient for any number of workers.
        for (int t = batch.firstTree; t < batch.firstTree + size; t++) {
            // Returns before the mean error is stored, with the terms of the trees before the
            // failed one already in the gradient.
            if (parallel.failures[t].failed())
                return parallel.failures[t];
            addGradientTerms(run.state.gradient, parallel.lists + static_cast<long>(t) * z.varsPerTree,
                             z.varsPerTree, run.proba, run.state.treeError[t], iteration);
            if (run.statistics)
                addTreeStatistics(*run.statistics, t, run.state.treeError[t]);
        }
        batch.firstTree += size;
        hooks.interruptPoint();
        // A batch cut short by the end of the iteration says little about the right size, so it is
        // not used: 10 trees left over from a batch size of 64 would otherwise bring it down to 20
        // or less.
        if (size == parallel.batchSize)
            parallel.batchSize = nextBatchSize(size, took.count(), parallel);
    }
    storeMeanError(run, iteration);
    return noFailure();
}


} // namespace quill
