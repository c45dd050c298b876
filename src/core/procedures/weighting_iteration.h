#ifndef QUILL_WEIGHTING_ITERATION_H
#define QUILL_WEIGHTING_ITERATION_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/common/tree_streams.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_run.h"

namespace quill {

// Attempts at one tree that may fail before the iteration gives up: bootstrap
// tries without every class or without an out-of-bag sample, and grown trees
// that never split their root.
const int MAX_BOOTSTRAP_TRIES = 100000;
const int MAX_TREE_ATTEMPTS = 100000;

// One weighting iteration after the presort: grows the iteration's forest
// on bootstrap samples and lists drawn from run.proba, measures every
// tree's out-of-bag error, adds its terms to the gradient and stores the
// mean error of the iteration. Every draw comes from one stream, tree after
// tree, in the order of the exported routines. Defined for both tree
// strategies.
template <class Trees>
Failure runWeightingIteration(WeightingRun &run, TreeWork &work, Trees &trees,
                              RandomSource &random, const RunHooks &hooks, int iteration);

// What one worker grows its trees in when an iteration's trees are grown at
// once: its own tree work space, packed layout and tree record (for the
// trees whose record is not kept).
struct TreeWorker {
    TreeWork work;
    PackedTrees trees;
    int *nodeState, *splitVar, *childNode, *terminalClass;
    double *splitValue;
};

// The trees of a weighting run grown at once by an executor's workers, each
// tree on a stream of its own (numbered by iteration and tree) under key.
struct ParallelTrees {
    Executor executor;
    TreeWorker *workers; // executor.workers of them
    VariableSampler *sampler;
    StreamKey key;
    int *lists;             // every tree's list, treeCount x varsPerTree
    Failure *failures;      // every tree's
    double targetSeconds;   // the time a batch of trees aims at between interrupt checks
    int batchSize;          // trees per batch, kept from one iteration to the next
};

ParallelTrees makeParallelTrees(const WeightingSettings &settings, ColumnStore &store,
                                Executor executor, StreamKey key, Arena &arena);

// The same iteration with its trees grown at once: the result depends on the
// key alone, never on the number of workers. The gradient terms and the
// errors are added up in tree order after the trees are grown.
Failure runParallelIteration(WeightingRun &run, ParallelTrees &parallel, const RunHooks &hooks,
                             int iteration);

} // namespace quill

#endif
