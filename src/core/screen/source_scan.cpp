/*
 * Reads a source block by block on the executor's workers and derives the facts of its columns.
 * Blocks write to separate ranges of facts and record their own outcome, while the scratch space
 * belongs to the worker. SettleBlock then turns a recorded outcome into a Failure.
 */
#include "core/procedures/tree_batches.h"
#include "core/screen/source_scan.h"

namespace quill {

namespace {

struct ScanTasks {
    const ColumnSource *source;
    ColumnFacts *facts;
    double **scratch; // one per worker
    int *failedAt;    // per block: its first column when it could not be read, else -1
    int firstBlock;
};

void scanBlock(void *context, int index, int worker)
{
    ScanTasks &tasks = *static_cast<ScanTasks *>(context);
    const ColumnSource &source = *tasks.source;
    const int block = tasks.firstBlock + index;
    // Blocks start at multiples of maxBlock and the last may be short: 10 columns with maxBlock 4
    // leave 2 for block 2, which starts at column 8.
    const int first = block * source.maxBlock;
    const int left = source.columnCount - first;
    const int count = left < source.maxBlock ? left : source.maxBlock;
    const double *values = source.read(source.context, first, count, tasks.scratch[worker]);
    // Success is -1 rather than 0, because 0 is the first column of block 0.
    tasks.failedAt[block] = values ? -1 : first;
    if (!values)
        return;
    const long n = source.sampleCount;
    for (int j = 0; j < count; j++)
        tasks.facts[first + j] = columnFacts(values + j * n, source.sampleCount);
}

struct SettleBlock {
    const int *failedAt;
    Failure operator()(int block) const
    {
        return failedAt[block] >= 0 ? Failure{UNREADABLE_COLUMNS, failedAt[block]}
                                    : noFailure();
    }
};

} // namespace

Failure scanSource(const ColumnSource &source, ColumnFacts *facts, const Executor &executor,
                   Arena &arena, const RunHooks &hooks)
{
    ScanTasks tasks;
    tasks.source = &source;
    tasks.facts = facts;
    tasks.scratch = arena.array<double *>(executor.workers);
    for (int w = 0; w < executor.workers; w++)
        tasks.scratch[w] =
            arena.array<double>(source.scratchPerColumn * source.maxBlock, false);
    // Rounded up, so that leftover columns form a block of their own.
    const int blockCount = (source.columnCount + source.maxBlock - 1) / source.maxBlock;
    tasks.failedAt = arena.array<int>(blockCount);
    tasks.firstBlock = 0;
    TreeBatches batches = treeBatches(executor, blockCount);
    SettleBlock settle = {tasks.failedAt};
    return runTreeBatches(executor, batches, blockCount, &tasks.firstBlock, &scanBlock, &tasks,
                          settle, hooks);
}

} // namespace quill
