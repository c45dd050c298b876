#ifndef QUILL_RANDOM_SOURCE_H
#define QUILL_RANDOM_SOURCE_H

namespace quill {

// A stream of uniform numbers in [0, 1). The core never asks where they come
// from: the exported routines hand it R's generator, the R functions may
// hand every tree a stream of its own.
struct RandomSource {
    double (*next)(void *state);
    void *state;
    double uniform() { return next(state); }
};

} // namespace quill

#endif
