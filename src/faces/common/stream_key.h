#ifndef QUILL_STREAM_KEY_H
#define QUILL_STREAM_KEY_H

#include "core/common/tree_streams.h"

namespace quill {

// The key of a call's tree streams, drawn from R's generator on R's thread:
// two uniform numbers, so that set.seed() before a call repeats it and the
// call moves R's random state by exactly two draws.
StreamKey drawStreamKey();

// The key of two such numbers drawn before (in [0, 1)), for a call made of
// several that share one key.
StreamKey streamKeyOf(double first, double second);

} // namespace quill

#endif
