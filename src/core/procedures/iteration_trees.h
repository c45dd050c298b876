#ifndef QUILL_ITERATION_TREES_H
#define QUILL_ITERATION_TREES_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/procedures/tree_batches.h"
#include "core/procedures/tree_draws.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_run.h"

namespace quill {

// What one worker grows its trees in: its tree work space, its tree
// strategy and a record for the trees whose record is not kept.
template <class Trees>
struct TreeGrower {
    TreeWork work;
    Trees trees;
    NodeArrays own;
};

// How the trees of every iteration are grown: by the executor's workers,
// in batches, each tree drawing from draws. The lists are drawn from
// sampler, which the iteration prepares with prepare (both null when the
// strategy draws its lists itself).
template <class Trees>
struct IterationTrees {
    Executor executor;
    TreeGrower<Trees> *growers; // executor.workers of them
    TreeDraws draws;
    VariableSampler *sampler;
    void (*prepare)(VariableSampler &sampler, const double *weights);
    TreeBatches batches; // kept from one iteration to the next
    int *lists;          // every tree's list, treeCount x varsPerTree
    Failure *failures;   // every tree's
};

// The trees of the R functions' runs on the packed layout: on the caller's
// thread, drawing from R's stream as the exported routines do (the lists
// from the weights in decreasing order), or on a pool's workers, each tree
// on streams of its own (the lists from the weights in variable order).
IterationTrees<PackedTrees> sequentialIterationTrees(const WeightingSettings &settings,
                                                     ColumnStore &store, RandomSource &shared,
                                                     Arena &arena);
IterationTrees<PackedTrees> streamIterationTrees(const WeightingSettings &settings,
                                                 ColumnStore &store, Executor executor,
                                                 StreamKey key, Arena &arena);

// The per-tree lists and failures of a run of treeCount trees.
template <class Trees>
void allocateTreeSlots(IterationTrees<Trees> &trees, const WeightingSettings &settings,
                       Arena &arena)
{
    trees.lists = arena.array<int>(static_cast<long>(settings.treeCount) * settings.varsPerTree);
    trees.failures = arena.array<Failure>(settings.treeCount);
    trees.batches = treeBatches(trees.executor, settings.treeCount);
}

} // namespace quill

#endif
