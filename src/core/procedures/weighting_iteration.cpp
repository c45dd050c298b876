#include <chrono>
#include <cstring>
#include "core/common/fill.h"
#include "core/error/error_rates.h"
#include "core/procedures/weighting_iteration.h"
#include "core/tree/tree_predict.h"
#include "core/weights/weight_step.h"

namespace quill {

namespace {

void deriveClassWeights(const WeightingRun &run)
{
    const int K = run.settings.classCount, n = run.settings.sampleCount;
    const IterationState &state = run.state;
    clearArray(state.classSize, K);
    clearArray(state.classFrequency, K);
    for (int s = 0; s < n; s++)
        state.classSize[run.training.classLabel[s] - 1]++;
    for (int k = 0; k < K; k++)
        state.classFrequency[k] = static_cast<double>(state.classSize[k]) / n;
    clearArray(state.classWeight, K);
    if (run.settings.useClassWeight == 1)
        for (int k = 0; k < K; k++)
            state.classWeight[k] = 1.0 / (K * state.classSize[k]);
}

// One bootstrap try: n draws with replacement, each adding its class's
// frequency to the sample's weight and the class total.
bool drawBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random)
{
    const int K = run.settings.classCount, n = run.settings.sampleCount;
    const double *frequency = run.state.classFrequency;
    double *classTotal = work.growth.classTotal;
    clearArray(classTotal, K);
    clearArray(work.inBag, n);
    clearArray(work.sampleWeight, n);
    clearArray(work.bagCount, n);
    for (int draw = 0; draw < n; draw++) {
        int s = random.below(n);
        work.bagCount[s]++;
        int y = run.training.classLabel[s];
        classTotal[y - 1] += frequency[y - 1];
        work.inBag[s] = 1;
        work.sampleWeight[s] += frequency[y - 1];
    }
    for (int k = 0; k < K; k++)
        if (classTotal[k] == 0.0)
            return false;
    for (int s = 0; s < n; s++)
        if (work.inBag[s] == 0)
            return true;
    return false;
}

bool drawAcceptedBootstrap(const WeightingRun &run, TreeWork &work, RandomSource &random,
                           const RunHooks &hooks)
{
    for (int tries = 1; !drawBootstrap(run, work, random); tries++) {
        if (tries >= MAX_BOOTSTRAP_TRIES)
            return false;
        hooks.interruptPoint();
    }
    return true;
}

int smallestClassTotal(const double *classTotal, int classCount)
{
    double smallest = classTotal[0];
    for (int k = 1; k < classCount; k++)
        if (classTotal[k] < smallest)
            smallest = classTotal[k];
    return static_cast<int>(smallest);
}

struct TreeSlice {
    TreeRecord record;
    double *splitValue;
};

TreeSlice sliceOfTree(const ForestRecord &forest, TreeWork &work, int nodeCapacity,
                      long treeBase)
{
    TreeSlice slice;
    slice.record.childNode = forest.childNode + 2 * treeBase;
    slice.record.nodeState = forest.nodeState + treeBase;
    slice.record.splitVar = forest.splitVar + treeBase;
    slice.record.splitLow = work.splitLow;
    slice.record.splitHigh = work.splitHigh;
    slice.record.terminalClass = forest.terminalClass + treeBase;
    slice.record.nodeCapacity = nodeCapacity;
    slice.splitValue = forest.splitValue + treeBase;
    return slice;
}

void clearAttempt(const TreeSlice &slice, TreeWork &work, int sampleCount)
{
    const int M = slice.record.nodeCapacity;
    clearArray(slice.record.nodeState, M);
    clearArray(slice.record.childNode, 2L * M);
    clearArray(slice.splitValue, M);
    clearArray(slice.record.terminalClass, M);
    clearArray(slice.record.splitVar, M);
    clearArray(work.growth.nodeSamples, sampleCount);
}

// Attempts at tree t until one splits its root: a bootstrap sample, a list,
// the tree. Leaves its node count in the record, or returns the failure that
// ended the attempts.
template <class Trees>
Failure growAcceptedTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeSlice &slice,
                         long bagBase, int t, RandomSource &random, const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    for (int attempt = 1;; attempt++) {
        clearAttempt(slice, work, z.sampleCount);
        trees.clearFlags(work.splitVarFlag, work.omega, z.varsPerTree);
        if (!drawAcceptedBootstrap(run, work, random, hooks))
            return Failure{NO_BOOTSTRAP_SAMPLE, MAX_BOOTSTRAP_TRIES};
        int minNodeSize = smallestClassTotal(work.growth.classTotal, z.classCount);
        if (z.keepBagCounts)
            for (int s = 0; s < z.sampleCount; s++)
                run.forest.treeBagCount[bagBase + s] = work.bagCount[s];
        // The compaction draws nothing, so the list can be drawn first.
        clearArray(work.omega, z.varsPerTree);
        trees.drawList(run.proba, work.omega, z.varsPerTree, random);
        GrowthInput in = {run.training.classLabel, work.sampleWeight, z.classCount, minNodeSize,
                          0, work.omega, z.varsPerTree};
        run.forest.treeNodeCount[t] = trees.grow(work.inBag, in, slice.record, work.growth,
                                                 work.giniDecrease, work.splitVarFlag, random);
        if (run.forest.treeNodeCount[t] != 1)
            return noFailure();
        if (attempt >= MAX_TREE_ATTEMPTS)
            return Failure{NO_SPLITTING_TREE, MAX_TREE_ATTEMPTS};
        hooks.interruptPoint();
    }
}

double outOfBagErrorOf(const WeightingRun &run, TreeWork &work, const TreeSlice &slice,
                       int nodeCount, bool classifyInBag)
{
    const TrainingData &training = run.training;
    setThresholds(training.data, slice.record.splitVar, work.splitLow, work.splitHigh,
                  slice.splitValue, slice.record.nodeState, nodeCount);
    classifyThroughSteps(training.data, slice.record.childNode, slice.record.nodeState,
                         slice.splitValue, slice.record.splitVar, slice.record.terminalClass,
                         nodeCount, work.nodeSteps, work.treeClass, work.terminalNode,
                         classifyInBag ? nullptr : work.inBag);
    double error = 0.0;
    outOfBagError(run.settings.sampleCount, training.classLabel, work.treeClass, work.inBag,
                  run.settings.useClassWeight == 1 ? run.state.classWeight : nullptr, &error);
    return error;
}

// Tree t of the iteration, grown, thresholded and measured.
template <class Trees>
Failure growIterationTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeSlice &slice,
                          int t, RandomSource &random, const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    long bagBase = z.keepBagCounts ? static_cast<long>(t) * z.sampleCount : 0;
    Failure failure = growAcceptedTree(run, work, trees, slice, bagBase, t, random, hooks);
    if (!failure.failed())
        run.state.treeError[t] = outOfBagErrorOf(run, work, slice, run.forest.treeNodeCount[t],
                                                 Trees::classifiesInBag);
    return failure;
}

void beginIteration(WeightingRun &run)
{
    deriveClassWeights(run);
    clearArray(run.state.giniDecrease, run.settings.varCount);
    clearArray(run.state.treeError, run.settings.treeCount);
}

void storeMeanError(WeightingRun &run, int iteration)
{
    double sum = 0.0;
    for (int t = 0; t < run.settings.treeCount; t++)
        sum += run.state.treeError[t];
    run.state.meanOobError[iteration] =
        (run.state.meanOobError[iteration] + sum) / run.settings.treeCount;
}

} // namespace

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
        long treeBase = z.keepAllTrees ? static_cast<long>(t) * z.nodeCapacity : 0;
        return sliceOfTree(run.forest, worker.work, z.nodeCapacity, treeBase);
    }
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
    TreeStream stream = openStream(parallel.key, static_cast<std::uint32_t>(batch.iteration),
                                   static_cast<std::uint32_t>(t));
    RandomSource random = sourceOf(stream);
    RunHooks none = {};
    parallel.failures[t] = growIterationTree(run, worker.work, worker.trees,
                                             workerSlice(run, worker, t), t, random, none);
    std::memcpy(parallel.lists + static_cast<long>(t) * listLength, worker.work.omega,
                static_cast<std::size_t>(listLength) * sizeof(int));
}

// Batches grow with the trees' speed, so that interrupts are checked a few
// times a second whatever a tree costs.
int nextBatchSize(int batch, double seconds, const ParallelTrees &parallel)
{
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
        for (int t = batch.firstTree; t < batch.firstTree + size; t++) {
            if (parallel.failures[t].failed())
                return parallel.failures[t];
            addGradientTerms(run.state.gradient, parallel.lists + static_cast<long>(t) * z.varsPerTree,
                             z.varsPerTree, run.proba, run.state.treeError[t], iteration);
        }
        batch.firstTree += size;
        hooks.interruptPoint();
        if (size == parallel.batchSize)
            parallel.batchSize = nextBatchSize(size, took.count(), parallel);
    }
    storeMeanError(run, iteration);
    return noFailure();
}

} // namespace quill

namespace quill {

void allocateIterationState(IterationState &state, const WeightingSettings &settings,
                            Arena &arena)
{
    const long K = settings.classCount;
    state.classSize = arena.array<int>(K);
    state.classFrequency = arena.array<double>(K);
    state.classWeight = arena.array<double>(K);
    state.treeError = arena.array<double>(settings.treeCount);
    state.giniDecrease = arena.array<double>(settings.varCount);
}

} // namespace quill
