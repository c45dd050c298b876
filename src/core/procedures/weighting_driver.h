#ifndef QUILL_WEIGHTING_DRIVER_H
#define QUILL_WEIGHTING_DRIVER_H

#include "core/common/arena.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/procedures/iteration_trees.h"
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

// Learns the weights into run.weights: uniform start, then up to
// iterationCount iterations, each followed by the weight step, and every
// checkPeriod iterations the stability check, which ends the run (and sets
// *run.stableIteration) once the best checkSize variables stay the same set.
Failure runWeighting(WeightingRun &run, IterationTrees<PackedTrees> &trees, DriverWork &driver,
                     const RunHooks &hooks);

} // namespace quill

#endif
