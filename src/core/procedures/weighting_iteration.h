#ifndef QUILL_WEIGHTING_ITERATION_H
#define QUILL_WEIGHTING_ITERATION_H

#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_run.h"

namespace quill {

// One weighting iteration after the presort: grows the iteration's forest
// on bootstrap samples and lists drawn from run.proba, measures every
// tree's out-of-bag error, adds its terms to the gradient and stores the
// mean error of the iteration. Every draw comes from one stream, tree after
// tree, in the order of the exported routines. Defined for both tree
// strategies.
template <class Trees>
Failure runWeightingIteration(WeightingRun &run, TreeWork &work, Trees &trees,
                              RandomSource &random, const RunHooks &hooks, int iteration);

} // namespace quill

#endif
