#ifndef QUILL_SCREEN_STREAMS_H
#define QUILL_SCREEN_STREAMS_H

#include <cstdint>
#include "core/common/tree_streams.h"

namespace quill {

// The streams of a screen's trees under the call's key: tree t of the
// variable in column c (0-based, of the whole data) draws its bootstrap
// sample from stream (c, t) and its tie-breaks from (c, TIES + t), so that
// a variable's trees are the same whichever block, worker or order screens
// it. Bootstrap samples shared by every variable come from stream
// (SHARED_BAGS, t), a first number no column has.
const std::uint32_t SCREEN_TIES = 1u << 30;
const std::uint32_t SHARED_BAGS = 0xFFFFFFFFu;

inline TreeStream bagStream(StreamKey key, int column, int tree)
{
    return openStream(key, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(tree));
}

inline TreeStream sharedBagStream(StreamKey key, int tree)
{
    return openStream(key, SHARED_BAGS, static_cast<std::uint32_t>(tree));
}

inline TreeStream tieStream(StreamKey key, int column, int tree)
{
    return openStream(key, static_cast<std::uint32_t>(column),
                      SCREEN_TIES + static_cast<std::uint32_t>(tree));
}

} // namespace quill

#endif
