#ifndef QUILL_SCREEN_KERNEL_H
#define QUILL_SCREEN_KERNEL_H

#include "core/common/arena.h"
#include "core/common/failure.h"
#include "core/common/tree_streams.h"
#include "core/screen/column_order.h"
#include "core/screen/column_source.h"
#include "core/screen/lane_bag.h"
#include "core/screen/lane_tree.h"
#include "core/screen/screen_settings.h"

namespace quill {

// What every worker of a screen reads: the settings, the data, the
// columns to screen, the trees' rules, the key of their streams, the bags
// every variable shares (null when each draws its own), and where the
// figures of each screened column go (by its place in columns).
template <class Index>
struct ScreenCall {
    ScreenSettings settings;
    ColumnSource source;
    const int *columns; // 0-based columns of source, one per screened variable
    int columnCount;
    int columnBase;     // the data's number of the source's column 0 (keys the streams)
    const Index *classOf; // 0-based class of every sample
    LaneRules rules;
    StreamKey key;
    const LaneBag<Index> *sharedBags;
    int *listings;
    double *errorSum, *giniSum;
    int *bagCounts; // or null: every tree's draws of every sample (once when shared)
};

// One worker's room.
template <class Index>
struct ScreenWork {
    OrderWork<Index> order;
    LaneWork<Index> lane;
    LaneBag<Index> bag;
    int *draws;
    double *block; // for sources that fill the caller's block
};

template <class Index>
ScreenWork<Index> makeScreenWork(const ScreenCall<Index> &call, Arena &arena);

// The screened variables [first, first + count) of call.columns, read in
// blocks of consecutive columns. Fails when a tree found no bootstrap
// sample (see drawLaneBag) or a block could not be read.
template <class Index>
Failure screenVariables(const ScreenCall<Index> &call, ScreenWork<Index> &work, int first,
                     int count);

} // namespace quill

#endif
