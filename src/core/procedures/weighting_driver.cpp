/*
 * Repeats iteration, weight step and, when due, stability check until the iterations run out, a
 * check finds the top variables unchanged, or an iteration fails. The ranking in
 * driver.previousRanking is the state carried from one check to the next. A failure returns before
 * the weight step, so the weights stay as the previous iteration left them.
 */
#include "core/common/fill.h"
#include "core/procedures/stability_check.h"
#include "core/procedures/weighting_driver.h"
#include "core/procedures/weighting_iteration.h"
#include "core/weights/weight_step.h"

namespace quill {

DriverWork makeDriverWork(int varCount, Arena &arena)
{
    DriverWork driver;
    driver.rankingWeights = arena.array<double>(varCount);
    driver.previousRanking = arena.array<int>(varCount);
    driver.currentRanking = arena.array<int>(varCount);
    driver.marks = arena.array<int>(varCount);
    driver.projectionInput = arena.array<double>(varCount);
    return driver;
}

namespace {

void startUniform(WeightingRun &run)
{
    const int V = run.settings.varCount;
    // Without variables there is nothing to fill, and 1.0 / V would divide by zero. Four variables
    // start at 0.25 each.
    if (V >= 1) {
        double uniform = 1.0 / V;
        for (int j = 0; j < V; j++)
            run.weights[j] = uniform;
    }
    // A stale last entry would join the last iteration's mean.
    clearArray(run.state.meanOobError, static_cast<long>(run.settings.iterationCount) + 1);
    // The -1 tells an iteration without a check from a check that counted 0; iterations after an
    // early stop keep it too.
    if (run.stableCounts)
        for (int i = 0; i < run.settings.iterationCount; i++)
            run.stableCounts[i] = -1;
}

// What the check ranks: the weights, or the scores the run reports.
const double *checkedValues(const WeightingRun &run)
{
    VariableStatistics *statistics = run.statistics;
    if (!statistics || statistics->scoreKind == SCORE_WEIGHTS)
        return run.weights;
    // The scores are worked out afresh at each call, so they include the trees of the iteration
    // just finished.
    scoreVariables(*statistics, run.settings.varCount);
    return statistics->score;
}

// The check after iteration i's step: the best checkSize now against those of
// the previous check. The first check compares with the weights right after
// iteration 1's step, and a check at iteration 1 itself counts 0.
bool stabilityCheck(WeightingRun &run, DriverWork &driver, int i, const RunHooks &hooks)
{
    const int V = run.settings.varCount, top = run.settings.checkSize;
    rankByWeight(checkedValues(run), V, driver.rankingWeights, driver.currentRanking);
    int stableCount = 0;
    bool stop = false;
    // At iteration 1 no earlier ranking exists, so nothing is compared and the run cannot stop
    // there.
    if (i > 1) {
        stableCount = countStableVariables(driver.previousRanking, driver.currentRanking, top,
                                           driver.marks);
        stop = stableCount == top;
    }
    if (hooks.stableCount)
        hooks.stableCount(hooks.context, stableCount);
    // Iterations count from 1 and entries from 0: the check of iteration 10 lands in entry 9.
    if (run.stableCounts)
        run.stableCounts[i - 1] = stableCount;
    // Copied at every check, so the next one compares with this ranking and not with the first.
    for (int j = 0; j < V; j++)
        driver.previousRanking[j] = driver.currentRanking[j];
    return stop;
}

} // namespace

Failure runWeighting(WeightingRun &run, IterationTrees<PackedTrees> &trees, DriverWork &driver,
                     const RunHooks &hooks)
{
    const WeightingSettings &z = run.settings;
    startUniform(run);
    for (int i = 1; i <= z.iterationCount; i++) {
        // A period of 5 checks at iterations 5, 10 and 15. A period of iterationCount + 1 never
        // divides any i, which turns the checks off.
        bool checks = i % z.checkPeriod == 0;
        if (checks && hooks.iterationStarts)
            hooks.iterationStarts(hooks.context, i);
        Failure failure = runWeightingIteration(run, trees, hooks, i);
        if (failure.failed())
            return failure;
        // The step comes before the ranking, so that a ranking by weight sees this iteration's
        // change.
        takeWeightStep(run.weights, run.state.gradient, z.varCount, i, driver.projectionInput);
        bool stop = false;
        // When iteration 1 has no check, it still stores a ranking, which the first check needs as
        // its baseline. When it has one, stabilityCheck stores that ranking itself.
        if (checks)
            stop = stabilityCheck(run, driver, i, hooks);
        else if (i == 1)
            rankByWeight(checkedValues(run), z.varCount, driver.rankingWeights,
                         driver.previousRanking);
        if (stop)
            *run.stableIteration = i;
        // The stopping iteration is reported as done too, so the return waits until after this
        // call.
        if (hooks.iterationDone)
            hooks.iterationDone(hooks.context, i, z.iterationCount);
        if (stop)
            return noFailure();
    }
    return noFailure();
}

} // namespace quill
