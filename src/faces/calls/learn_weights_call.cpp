// The weighting run behind learn_weights(): R's matrix read in place, the
// results returned as a list. With sequential_rng the draws and results
// are those of classAgregTree on the same data and seed; otherwise every
// tree draws from streams of its own.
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
    z.checkSize = settingInt(settings, "check_size");
    z.nodeCapacity = settingInt(settings, "node_capacity");
    int checkPeriod = settingInt(settings, "check_period");
    // A period of 0 becomes one more than the iteration count, longer than the run itself: 1000
    // iterations give 1001. The sum is made in long, since an int could not hold it at the largest
    // iteration count.
    z.checkPeriod = checkPeriod == 0 ? static_cast<long>(z.iterationCount) + 1 : checkPeriod;
    z.keepBagCounts = settingFlag(settings, "keep_bag_counts");
    z.keepAllTrees = settingFlag(settings, "keep_all_trees");
    z.useClassWeight = settingFlag(settings, "class_weighted") ? 1 : 0;
    z.balancedClasses = settingFlag(settings, "balanced_classes");
    if (z.treeCount < 1 || z.iterationCount < 1 || z.varsPerTree < 1 || z.varsPerTree > varCount ||
        z.checkSize < 1 || z.checkSize > varCount || z.nodeCapacity < 3 || z.nodeCapacity % 2 == 0 ||
        checkPeriod < 0)
        callError("the settings of the weighting run are out of range");
    return z;
}

// The outputs of the run, as R vectors of the result list.
quill::WeightingOutputs weightingOutputs(quill::ResultList &results,
                                         const quill::WeightingSettings &z)
{
    quill::WeightingOutputs out;
    out.weights = results.addDoubles("weights", z.varCount);
    out.meanOobError = results.addDoubles("mean_oob_error", z.iterationCount + 1L);
    // Rf_allocVector() leaves integers unset, so the 0 written next is what R reads when the run
    // stores no iteration here.
    out.stableIteration = results.addInts("stable_iteration", 1);
    *out.stableIteration = 0;
    out.forest.treeNodeCount = results.addInts("node_counts", z.treeCount);
    out.forest.nodes = results.addNodeArrays(z.nodeCapacity, z.keepAllTrees ? z.treeCount : 1);
    // The product is taken in long, as 100000 samples by 50000 trees pass the range of int. Counts
    // that are not kept still get an entry in the list, of length 0.
    out.forest.treeBagCount = results.addInts(
        "bag_counts", z.keepBagCounts ? static_cast<long>(z.sampleCount) * z.treeCount : 0);
    out.stableCounts = results.addInts("stable_counts", z.iterationCount);
    // The statistics need vectors of their own from the same list, so the caller builds them next
    // and sets this pointer before the run is made.
    out.statistics = nullptr;
    return out;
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
    // NA as the class count is the smallest int, so the test for K < 2 refuses it too.
    if (K < 2 || data.sampleCount <= K || data.varCount < 1)
        callError("x: needs variables and more samples than classes");
    const int *classLabel = intVector(labels, data.sampleCount, "y");
    requireClassCodes(classLabel, data.sampleCount, K, "y");

    // weightingOutputs() adds 12 entries, the statistics three and score the last, which makes 16;
    // a new result needs a larger count.
    ResultList results = newResultList(16);
    WeightingSettings z = weightingSettings(settings, data.varCount, data.sampleCount, K);
    WeightingOutputs outputs = weightingOutputs(results, z);
    // C++ leaves open the order in which arguments are evaluated, so listings, error_sum and
    // gini_sum may take their three places in the list in any order: find them by name, not by
    // position.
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
    outputs.statistics = &statistics;
    WeightingRun run = makeWeightingRun(z, TrainingData{data, classLabel}, outputs, arena);
    DriverWork driver = makeDriverWork(z.varCount, arena);
    ColumnStore store = makeColumnStore(data, arena);
    const bool sequentialDraws = settingFlag(settings, "sequential_rng");
    RandomSource rStream = rUniformSource();
    // Just the chosen branch is evaluated: a sequential run never calls drawStreamKey(), whose two
    // draws would move R's generator on and change the draws after them.
    IterationTrees<PackedTrees> trees =
        sequentialDraws
            ? sequentialIterationTrees(z, store, rStream, arena)
            : streamIterationTrees(z, store, poolExecutor(settingInt(settings, "threads")),
                                   drawStreamKey(), arena);
    ProgressReport report;
    RunHooks hooks = learnWeightsHooks(settingFlag(settings, "verbose"), sequentialDraws,
                                       &report);
    Failure failure = runWeighting(run, trees, driver, hooks);
    if (failure.failed())
        raiseFailure(failure, false);
    // The scores need the sums of the whole run, so they are worked out only after it succeeds;
    // for SCORE_WEIGHTS the score vector has length 0 and must not be filled.
    if (statistics.scoreKind != SCORE_WEIGHTS)
        scoreVariables(statistics, z.varCount);
    UNPROTECT(1);
    return results.list;
}
