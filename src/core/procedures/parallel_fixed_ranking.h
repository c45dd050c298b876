#ifndef QUILL_PARALLEL_FIXED_RANKING_H
#define QUILL_PARALLEL_FIXED_RANKING_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/common/tree_streams.h"
#include "core/procedures/fixed_ranking.h"

namespace quill {

// The same run with batches of trees grown at once by an executor's
// workers, each tree on streams of its own under key (one to grow it, one to
// break its vote ties); the forests are measured in tree order after each
// batch, so the result depends on the key alone, never on the number of
// workers.
struct LearnWorker {
    LearnWork learn;
    PackedTrees trees;
    int *nodeState, *splitVar, *childNode, *terminalClass; // trees whose record is not kept
    double *splitValue;
};

struct ParallelLearning {
    Executor executor;
    LearnWorker *workers;
    StreamKey key;
    int batchCapacity;                 // trees per batch at most
    int *testClasses, *trainClasses;   // per tree of a batch
    int *nodeCounts;
    Failure *failures;
    double targetSeconds;
};

ParallelLearning makeParallelLearning(const LearnSettings &settings, ColumnStore &store,
                                      Executor executor, StreamKey key, Arena &arena);

Failure runParallelFixedRanking(const LearnSettings &settings, const LearnData &data,
                                const int *rankedVar, CurveOutputs &out,
                                ParallelLearning &parallel, const RunHooks &hooks);

} // namespace quill

#endif
