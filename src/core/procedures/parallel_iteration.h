#ifndef QUILL_PARALLEL_ITERATION_H
#define QUILL_PARALLEL_ITERATION_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/common/tree_streams.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"
#include "core/procedures/weighting_run.h"

namespace quill {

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
