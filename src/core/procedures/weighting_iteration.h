#ifndef QUILL_WEIGHTING_ITERATION_H
#define QUILL_WEIGHTING_ITERATION_H

#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/procedures/iteration_trees.h"
#include "core/procedures/weighting_run.h"

namespace quill {

// One weighting iteration after the presort: grows the iteration's forest
// on bootstrap samples and lists drawn from run.weights, measures every
// tree's out-of-bag error, adds its terms to the gradient in tree order and
// stores the mean error of the iteration. Tree t of iteration i draws from
// stream (i, t) of the trees' streams, or from their shared source in tree
// order, as the exported routines draw. Defined for both tree strategies.
template <class Trees>
Failure runWeightingIteration(WeightingRun &run, IterationTrees<Trees> &trees,
                              const RunHooks &hooks, int iteration);

} // namespace quill

#endif
