/*
 * Runs a whole screen: it prepares the class figures and any shared bags, splits the columns into
 * tasks for the executor's workers, and turns the summed figures into scores. runScreen picks the
 * index width and runScreenOn does the work at that width. The tasks share one read-only
 * ScreenCall, while work space is separate per worker and failures are separate per task. Scoring
 * comes last, because it reads the sums that the tasks leave in the outputs.
 */
#include <cstdint>
#include "core/common/draw_weight.h"
#include "core/procedures/tree_batches.h"
#include "core/procedures/variable_statistics.h"
#include "core/screen/screen_kernel.h"
#include "core/screen/screen_run.h"
#include "core/screen/screen_streams.h"

namespace quill {

namespace {

// What the tasks share. work is indexed by worker and failure by task, so tasks running at once on
// different workers write to different places.
template <class Index>
struct ScreenTasks {
    const ScreenCall<Index> *call;
    ScreenWork<Index> *work; // one per worker
    Failure *failure;        // per task
    int firstTask;
};

// Screens one task's columns. index counts from firstTask, so the task number, and with it the
// columns and the failure slot, holds for the whole screen.
template <class Index>
void screenTask(void *context, int index, int worker)
{
    ScreenTasks<Index> &tasks = *static_cast<ScreenTasks<Index> *>(context);
    const ScreenCall<Index> &call = *tasks.call;
    const int task = tasks.firstTask + index;
    const int width = call.settings.blockColumns;
    const int first = task * width;
    // The last task may be short: 10 columns at width 4 give tasks starting at 0, 4 and 8, the
    // last with 2 columns.
    const int count = call.columnCount - first < width ? call.columnCount - first : width;
    tasks.failure[task] = screenVariables(call, tasks.work[worker], first, count);
}

// Reports a task's outcome from the slot where screenTask stored it.
struct SettleTask {
    const Failure *failure;
    Failure operator()(int task) const { return failure[task]; }
};

// The draw weights the trees weigh samples by, and the weights of the
// class-weighted error, as the weighting runs derive them.
void deriveClassFigures(const ScreenSettings &z, const int *classLabel, double *drawWeight,
                        double *weight, Arena &arena)
{
    const int K = z.classCount, n = z.sampleCount;
    int *size = arena.array<int>(K);
    // The counting needs size to start at zero. Labels are 1-based, hence the shift.
    for (int s = 0; s < n; s++)
        size[classLabel[s] - 1]++;
    for (int k = 0; k < K; k++) {
        drawWeight[k] = drawWeightOf(size[k], n, K, z.balancedClasses);
        // Gives every class the same total weight, 1 / K: with classes of 30 and 10 samples the
        // weights are 1/60 and 1/20, and both classes sum to 1/2.
        weight[k] = 1.0 / (K * size[k]);
    }
}

// The bootstrap samples of a screen whose variables share them.
template <class Index>
LaneBag<Index> *drawSharedBags(const ScreenCall<Index> &call, const ScreenOutputs &outputs,
                               Arena &arena)
{
    const ScreenSettings &z = call.settings;
    LaneBag<Index> *bags = arena.array<LaneBag<Index>>(z.treeCount);
    int *draws = arena.array<int>(z.sampleCount);
    for (int t = 0; t < z.treeCount; t++) {
        bags[t] = makeLaneBag<Index>(z.sampleCount, z.classCount, arena);
        // Keyed by the tree alone, so the bags do not depend on which columns are screened.
        TreeStream stream = sharedBagStream(call.key, t);
        if (!drawLaneBag(stream, call.classOf, z.sampleCount, z.classCount, draws, bags[t]))
            return nullptr;
        // One row per tree, without a column dimension: with 50 samples, tree 2 starts at entry
        // 100.
        if (outputs.bagCounts)
            for (int s = 0; s < z.sampleCount; s++)
                outputs.bagCounts[static_cast<long>(t) * z.sampleCount + s] = bags[t].count[s];
    }
    return bags;
}

template <class Index>
Failure runScreenOn(const ScreenSettings &z, const ScreenInput &input, const ScreenOutputs &out,
                    const Executor &executor, StreamKey key, Arena &arena,
                    const RunHooks &hooks)
{
    const int K = z.classCount;
    // The kernel indexes classes from 0, whereas the input labels start at 1.
    Index *classOf = arena.array<Index>(z.sampleCount);
    for (int s = 0; s < z.sampleCount; s++)
        classOf[s] = static_cast<Index>(input.classLabel[s] - 1);
    double *drawWeight = arena.array<double>(K), *weight = arena.array<double>(K);
    deriveClassFigures(z, input.classLabel, drawWeight, weight, arena);
    ScreenCall<Index> call;
    call.settings = z;
    call.source = input.source;
    call.columns = input.columns;
    call.columnCount = input.columnCount;
    call.columnBase = input.columnBase;
    call.classOf = classOf;
    // A null weight tells the trees to use the plain error; only the class-weighted score passes
    // weights.
    call.rules = LaneRules{K, drawWeight, z.score == SCREEN_WEIGHTED_ERROR ? weight : nullptr,
                           z.maxSplits, z.nodeSize};
    call.key = key;
    call.listings = out.listings;
    call.errorSum = out.errorSum;
    call.giniSum = out.giniSum;
    call.bagCounts = out.bagCounts;
    call.sharedBags = nullptr;
    // drawSharedBags reads the settings, classes and key from call, so those fields must be set
    // before this point.
    if (z.sharedBags) {
        call.sharedBags = drawSharedBags(call, out, arena);
        if (!call.sharedBags)
            return Failure{NO_BOOTSTRAP_SAMPLE, MAX_BAG_TRIES};
    }
    ScreenTasks<Index> tasks;
    tasks.call = &call;
    // All work space is taken from the arena here, before any task starts; the tasks themselves do
    // not use the arena.
    tasks.work = arena.array<ScreenWork<Index>>(executor.workers);
    for (int w = 0; w < executor.workers; w++)
        tasks.work[w] = makeScreenWork(call, arena);
    // Rounded up so that a partial block gets a task: 10 columns at width 4 give (10 + 3) / 4 = 3.
    const int taskCount = (input.columnCount + z.blockColumns - 1) / z.blockColumns;
    tasks.failure = arena.array<Failure>(taskCount);
    tasks.firstTask = 0;
    TreeBatches batches = treeBatches(executor, taskCount);
    SettleTask settle = {tasks.failure};
    // firstTask is passed by address because screenTask adds it to its index: it must hold the
    // first task of whichever batch is running.
    return runTreeBatches(executor, batches, taskCount, &tasks.firstTask, &screenTask<Index>,
                          &tasks, settle, hooks);
}

} // namespace

Failure runScreen(const ScreenSettings &settings, const ScreenInput &input,
                  const ScreenOutputs &outputs, const Executor &executor, StreamKey key,
                  Arena &arena, const RunHooks &hooks)
{
    // At this limit both the sample indices, up to 65534, and the sample count itself fit in 16
    // bits.
    const bool narrow = settings.sampleCount <= 65535;
    Failure failure =
        narrow ? runScreenOn<std::uint16_t>(settings, input, outputs, executor, key, arena, hooks)
               : runScreenOn<std::uint32_t>(settings, input, outputs, executor, key, arena, hooks);
    // After a failure some columns may have no figures, so no scores are derived.
    if (failure.failed())
        return failure;
    VariableStatistics statistics = {};
    statistics.listings = outputs.listings;
    statistics.errorSum = outputs.errorSum;
    statistics.giniSum = outputs.giniSum;
    // Both error scores are ranked alike, since the class weights already entered through the
    // trees' rules.
    statistics.scoreKind = settings.score == SCREEN_GINI ? SCORE_GINI : SCORE_ERROR;
    statistics.score = outputs.score;
    scoreVariables(statistics, input.columnCount);
    return noFailure();
}

} // namespace quill
