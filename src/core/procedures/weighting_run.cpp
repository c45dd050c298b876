/*
 * Ties settings, training data and the caller's output arrays into one run, and takes only the
 * working arrays from the arena. Output pointers are shared, so a weight step shows in the
 * caller's array at once.
 */
#include "core/procedures/weighting_run.h"

namespace quill {

WeightingRun makeWeightingRun(const WeightingSettings &settings, const TrainingData &training,
                              const WeightingOutputs &outputs, Arena &arena)
{
    const long K = settings.classCount;
    WeightingRun run;
    run.settings = settings;
    run.training = training;
    run.weights = outputs.weights;
    run.state.classSize = arena.array<int>(K);
    run.state.drawWeight = arena.array<double>(K);
    run.state.classWeight = arena.array<double>(K);
    run.state.treeError = arena.array<double>(settings.treeCount);
    // beginIteration does not reset this one, as its terms build up across iterations.
    run.state.gradient = arena.array<double>(settings.varCount);
    run.state.meanOobError = outputs.meanOobError;
    run.forest = outputs.forest;
    run.stableIteration = outputs.stableIteration;
    run.stableCounts = outputs.stableCounts;
    run.statistics = outputs.statistics;
    return run;
}

} // namespace quill
