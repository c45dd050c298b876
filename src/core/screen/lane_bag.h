#ifndef QUILL_LANE_BAG_H
#define QUILL_LANE_BAG_H

#include "core/common/arena.h"
#include "core/common/tree_streams.h"

namespace quill {

// The bootstrap sample of one screen tree: how often each sample was
// drawn, and the draws of each class.
template <class Index>
struct LaneBag {
    Index *count;    // sampleCount
    int *classDraws; // classCount
};

// Bootstrap tries before a screen gives up on a tree (as the weighting
// runs do).
const int MAX_BAG_TRIES = 100000;

template <class Index>
LaneBag<Index> makeLaneBag(int sampleCount, int classCount, Arena &arena);

// Draws bag from stream: sampleCount draws with replacement, in blocks of
// the stream's words, tried again until every class is drawn and some
// sample is left out of the bag. draws is room for sampleCount numbers.
// False when MAX_BAG_TRIES tries found none.
template <class Index>
bool drawLaneBag(TreeStream &stream, const Index *classOf, int sampleCount, int classCount,
                 int *draws, LaneBag<Index> &bag);

} // namespace quill

#endif
