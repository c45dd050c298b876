#ifndef QUILL_TREE_DRAWS_H
#define QUILL_TREE_DRAWS_H

#include <cstdint>
#include "core/common/random_source.h"
#include "core/common/tree_streams.h"

namespace quill {

// Where each tree of a run takes its random numbers from: one shared
// source that every tree draws from in turn (R's generator, tree after tree
// as the exported routines draw), or a stream of its own per tree and
// purpose, numbered (first, second) under one key, so that trees grown at
// once draw the same numbers whatever the worker and the order.
struct TreeDraws {
    RandomSource *shared; // or null: streams under key
    StreamKey key;

    // The source of stream (first, second); stream is the caller's room for
    // the stream's state, and must outlive the source.
    RandomSource forTree(TreeStream &stream, std::uint32_t first, std::uint32_t second) const
    {
        if (shared)
            return *shared;
        stream = openStream(key, first, second);
        return sourceOf(stream);
    }
};

inline TreeDraws sharedDraws(RandomSource &source) { return TreeDraws{&source, StreamKey{{0, 0}}}; }
inline TreeDraws streamDraws(StreamKey key) { return TreeDraws{nullptr, key}; }

} // namespace quill

#endif
