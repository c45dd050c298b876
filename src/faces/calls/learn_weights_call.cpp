// The weighting run behind learn_weights(): R's matrix read in place, the
// results returned as a list. The draws and results are those of
// classAgregTree on the same data and seed.
#include "core/procedures/weighting_driver.h"
#include "faces/calls/call_args.h"
#include "faces/calls/progress_report.h"
#include "faces/calls/result_list.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/r_random.h"
#include "faces/common/stream_key.h"
#include "faces/common/thread_pool.h"
#include "faces/package_entries.h"

namespace {

quill::WeightingSettings weightingSettings(SEXP settings, int varCount, int sampleCount,
                                           int classCount)
{
    using namespace quill;
    WeightingSettings z;
    z.varCount = varCount;
    z.sampleCount = sampleCount;
    z.classCount = classCount;
    z.treeCount = settingInt(settings, "trees");
    z.iterationCount = settingInt(settings, "iterations");
    z.varsPerTree = settingInt(settings, "vars_per_tree");
    z.topCount = settingInt(settings, "top_count");
    z.nodeCapacity = settingInt(settings, "node_capacity");
    int checkPeriod = settingInt(settings, "check_period");
    z.checkPeriod = checkPeriod == 0 ? static_cast<long>(z.iterationCount) + 1 : checkPeriod;
    z.keepBagCounts = settingFlag(settings, "keep_bag_counts");
    z.keepAllTrees = settingFlag(settings, "keep_all_trees");
    z.useClassWeight = settingFlag(settings, "class_weighted") ? 1 : 0;
    if (z.treeCount < 1 || z.iterationCount < 1 || z.varsPerTree < 1 || z.varsPerTree > varCount ||
        z.topCount < 1 || z.topCount > varCount || z.nodeCapacity < 3 || z.nodeCapacity % 2 == 0 ||
        checkPeriod < 0)
        callError("the settings of the weighting run are out of range");
    return z;
}

// The records the run writes into, as R vectors of the result list.
quill::ForestRecord forestRecord(quill::ResultList &results, const quill::WeightingSettings &z)
{
    const long slots = static_cast<long>(z.nodeCapacity) * (z.keepAllTrees ? z.treeCount : 1);
    quill::ForestRecord forest;
    forest.treeNodeCount = results.addInts("node_counts", z.treeCount);
    forest.nodeState = results.addInts("node_state", slots);
    forest.splitVar = results.addInts("split_var", slots);
    forest.childNode = results.addInts("child_node", 2 * slots);
    forest.terminalClass = results.addInts("terminal_class", slots);
    forest.splitValue = results.addDoubles("split_value", slots);
    forest.treeBagCount = results.addInts(
        "bag_counts", z.keepBagCounts ? static_cast<long>(z.sampleCount) * z.treeCount : 0);
    return forest;
}

} // namespace

extern "C" SEXP quill_learn_weights(SEXP x, SEXP labels, SEXP classCount, SEXP columns,
                                    SEXP settings)
{
    using namespace quill;
    Arena arena = rTransientArena();
    int *columnOf = arena.array<int>(Rf_length(columns));
    DataMatrix data = borrowedMatrix(x, columns, columnOf, "x");
    const int K = Rf_asInteger(classCount);
    if (K < 2 || data.sampleCount <= K || data.varCount < 1)
        callError("x: needs variables and more samples than classes");
    const int *classLabel = intVector(labels, data.sampleCount, "y");
    requireClassCodes(classLabel, data.sampleCount, K, "y");

    ResultList results = newResultList(15);
    WeightingRun run;
    run.settings = weightingSettings(settings, data.varCount, data.sampleCount, K);
    const WeightingSettings &z = run.settings;
    run.training = TrainingData{data, classLabel};
    run.proba = results.addDoubles("weights", z.varCount);
    allocateIterationState(run.state, z, arena);
    run.state.gradient = arena.array<double>(z.varCount);
    run.state.meanOobError = results.addDoubles("mean_oob_error", z.iterationCount + 1L);
    int *stableIteration = results.addInts("stable_iteration", 1);
    *stableIteration = 0;
    run.forest = forestRecord(results, z);
    run.stableCounts = results.addInts("stable_counts", z.iterationCount);
    VariableStatistics statistics = makeVariableStatistics(
        results.addInts("listings", z.varCount), results.addDoubles("error_sum", z.varCount),
        results.addDoubles("gini_sum", z.varCount), z.varCount, z.treeCount, z.varsPerTree,
        arena);
    const int scoreKind = settingInt(settings, "score");
    if (scoreKind < SCORE_WEIGHTS || scoreKind > SCORE_GINI)
        callError("the score of the weighting run is out of range");
    statistics.scoreKind = static_cast<VariableScore>(scoreKind);
    statistics.score = results.addDoubles(
        "score", statistics.scoreKind == SCORE_WEIGHTS ? 0 : z.varCount);
    run.statistics = &statistics;

    DriverWork driver = makeDriverWork(z.varCount, arena);
    ColumnStore store = makeColumnStore(data, arena);
    const bool sequentialDraws = settingFlag(settings, "sequential_rng");
    IterationRunner iterations = {nullptr, nullptr};
    if (sequentialDraws) {
        VariableSampler *sampler = arena.array<VariableSampler>(1);
        *sampler = makeSampler(z.varCount, arena);
        iterations.sequential = arena.array<SequentialTrees>(1);
        *iterations.sequential = SequentialTrees{
            makeTreeWork(z.varCount, z.sampleCount, z.classCount, z.nodeCapacity,
                         z.varsPerTree, arena),
            makePackedTrees(store, sampler, true, z.varsPerTree, false, arena),
            rUniformSource()};
        run.state.giniDecrease = iterations.sequential->work.giniDecrease;
    } else {
        StreamKey key = drawStreamKey();
        iterations.parallel = arena.array<ParallelTrees>(1);
        *iterations.parallel = makeParallelTrees(z, store, poolExecutor(settingInt(settings,
                                                                                   "threads")),
                                                 key, arena);
    }
    ProgressReport report;
    RunHooks hooks = learnWeightsHooks(settingFlag(settings, "verbose"), sequentialDraws,
                                       &report);
    Failure failure = runWeighting(run, stableIteration, iterations, driver, hooks);
    if (failure.failed())
        raiseFailure(failure, false);
    if (statistics.scoreKind != SCORE_WEIGHTS)
        scoreVariables(statistics, z.varCount);
    UNPROTECT(1);
    return results.list;
}
