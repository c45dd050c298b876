#ifndef QUILL_SCREEN_RUN_H
#define QUILL_SCREEN_RUN_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/common/tree_streams.h"
#include "core/screen/column_source.h"
#include "core/screen/screen_settings.h"

namespace quill {

// The data of a screen: the source of its columns, which of them to
// screen (0-based, best ascending: consecutive ones are read as one
// block), the data's number of the source's first column, and every
// sample's class (1-based). A variable's streams are keyed by its number
// in the data (columnBase + its column), so that a screen of some columns
// of the data, read from a source that holds only those, gives them the
// figures a screen of the whole data gives.
struct ScreenInput {
    ColumnSource source;
    const int *columns;
    int columnCount;
    int columnBase;
    const int *classLabel;
};

// Where a screen writes, one entry per screened column: the trees that
// split their root, the sums of their out-of-bag errors and Gini
// decreases, and the score that ranks it (see scoreVariables). bagCounts,
// when not null, receives every tree's draws of every sample
// (sampleCount per tree, treeCount trees per column, or treeCount in all
// when the bags are shared).
struct ScreenOutputs {
    int *listings;
    double *errorSum, *giniSum, *score;
    int *bagCounts;
};

// Screens every column of input on the executor's workers, a few blocks
// of settings.blockColumns columns at a time, the hooks' interrupt point
// between them. Every column's trees draw from streams of their own under
// key, so the figures depend neither on the workers nor on the blocks.
Failure runScreen(const ScreenSettings &settings, const ScreenInput &input,
                  const ScreenOutputs &outputs, const Executor &executor, StreamKey key,
                  Arena &arena, const RunHooks &hooks);

} // namespace quill

#endif
