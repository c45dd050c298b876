#ifndef QUILL_WEIGHTING_DRIVER_H
#define QUILL_WEIGHTING_DRIVER_H

#include "core/common/arena.h"
#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_iteration.h"
#include "core/procedures/weighting_run.h"

namespace quill {

// The driver's own work space: the rankings of the stability check and the
// projection's copy of its input.
struct DriverWork {
    double *rankingWeights;
    int *previousRanking, *currentRanking, *marks;
    double *projectionInput;
};

DriverWork makeDriverWork(int varCount, Arena &arena);

// The trees of an iteration grown one after another, every draw from one
// random source (R's own generator for the exported routines).
struct SequentialTrees {
    TreeWork work;
    PackedTrees trees;
    RandomSource random;
};

// How the driver has the trees of each iteration grown: one after another,
// or at once on parallel trees.
struct IterationRunner {
    SequentialTrees *sequential; // or null
    ParallelTrees *parallel;     // when sequential is null
    Failure run(WeightingRun &run, const RunHooks &hooks, int iteration) const;
};

// Learns the weights into run.proba: uniform start, then up to
// iterationCount iterations, each followed by the weight step, and every
// checkPeriod iterations the stability check, which ends the run (and sets
// *stableIteration) once the best topCount variables stay the same set.
// meanOobError needs iterationCount + 1 entries and the gradient varCount.
Failure runWeighting(WeightingRun &run, int *stableIteration, const IterationRunner &iterations,
                     DriverWork &driver, const RunHooks &hooks);

} // namespace quill

#endif
