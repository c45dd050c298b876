#ifndef QUILL_TREE_BATCHES_H
#define QUILL_TREE_BATCHES_H

#include <chrono>
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"

namespace quill {

// Trees are grown in batches on an executor's workers and settled after
// each batch one by one, in tree order, on the caller's thread: results
// never depend on the batch sizes. On several workers batches grow and
// shrink with the trees' speed so that interrupts are checked a few times a
// second whatever a tree costs; on the caller's own thread every batch is
// one tree, never timed.
struct TreeBatches {
    int size;               // trees in the next batch
    int smallest, largest;  // the sizes it moves between
    bool adapts() const { return smallest < largest; }
};

// The time a batch aims at between interrupt checks.
const double BATCH_TARGET_SECONDS = 0.1;

// Batches for the executor, of at most largest trees.
inline TreeBatches treeBatches(const Executor &executor, int largest)
{
    if (executor.onCallerThread)
        return TreeBatches{1, 1, 1};
    const int workers = executor.workers;
    return TreeBatches{workers, workers, largest > workers ? largest : workers};
}

// The size after a full batch that took seconds.
inline int nextBatchSize(const TreeBatches &batches, double seconds)
{
    if (seconds < BATCH_TARGET_SECONDS / 2 && batches.size < batches.largest)
        return batches.size * 2 < batches.largest ? batches.size * 2 : batches.largest;
    if (seconds > BATCH_TARGET_SECONDS * 2 && batches.size > batches.smallest)
        return batches.size / 2 > batches.smallest ? batches.size / 2 : batches.smallest;
    return batches.size;
}

// Trees 0..treeCount-1: each batch sets *firstTree and runs grow(context,
// t - *firstTree, worker) for its trees on the executor, then settle(t) for
// each of them in tree order; the first failure a settle returns ends the
// run. The hooks' interrupt point follows every batch.
template <class Settle>
Failure runTreeBatches(const Executor &executor, TreeBatches &batches, int treeCount,
                       int *firstTree, TaskFunction grow, void *context, Settle &settle,
                       const RunHooks &hooks)
{
    typedef std::chrono::steady_clock Clock;
    for (*firstTree = 0; *firstTree < treeCount;) {
        const int first = *firstTree;
        const int size = batches.size < treeCount - first ? batches.size : treeCount - first;
        const bool timed = batches.adapts() && size == batches.size;
        Clock::time_point start = timed ? Clock::now() : Clock::time_point();
        executor.run(size, grow, context);
        double seconds =
            timed ? std::chrono::duration<double>(Clock::now() - start).count() : 0.0;
        for (int t = first; t < first + size; t++) {
            Failure failure = settle(t);
            if (failure.failed())
                return failure;
        }
        *firstTree = first + size;
        hooks.interruptPoint();
        if (timed)
            batches.size = nextBatchSize(batches, seconds);
    }
    return noFailure();
}

} // namespace quill

#endif
