#ifndef QUILL_WEIGHTING_TREE_H
#define QUILL_WEIGHTING_TREE_H

#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_run.h"
#include "core/tree/tree_builder.h"

namespace quill {

// Attempts at one tree that may fail before the iteration gives up: bootstrap
// tries without every class or without an out-of-bag sample, and grown trees
// that never split their root.
const int MAX_BOOTSTRAP_TRIES = 100000;
const int MAX_TREE_ATTEMPTS = 100000;

// The iteration's class sizes, frequencies and weights, and its cleared
// per-tree errors.
void beginIteration(IterationState &state, const WeightingSettings &settings,
                    const int *classLabel);

// meanOobError[iteration] from the trees' errors.
void storeMeanError(IterationState &state, int treeCount, int iteration);

// Tree t of the iteration in the given record: attempts (a bootstrap
// sample, a list, the tree) until one splits its root, then its node count,
// its bag counts (when kept), its thresholds and its out-of-bag error in
// state.treeError[t]. Defined for both tree strategies.
template <class Trees>
Failure growIterationTree(WeightingRun &run, TreeWork &work, Trees &trees, const TreeRecord &tree,
                          int t, RandomSource &random, const RunHooks &hooks);

} // namespace quill

#endif
