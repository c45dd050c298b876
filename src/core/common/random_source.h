#ifndef QUILL_RANDOM_SOURCE_H
#define QUILL_RANDOM_SOURCE_H

namespace quill {

// A stream of uniform numbers in [0, 1). The core never asks where they come
// from: the exported routines hand it R's generator, the R functions may
// hand every tree a stream of its own.
struct RandomSource {
    double (*next)(void *state);
    void *state;
    // A whole number in 0..n-1; null: the integer part of uniform() * n, as
    // the exported routines draw a bootstrap sample.
    int (*nextBelow)(void *state, int n);
    // count whole numbers below n at once, the same as count calls of
    // below(n); null: those calls themselves.
    void (*fillBelow)(void *state, int n, int count, int *out);
    double uniform() { return next(state); }
    int below(int n)
    {
        return nextBelow ? nextBelow(state, n) : static_cast<int>(next(state) * n);
    }
    void belowMany(int n, int count, int *out)
    {
        if (fillBelow) {
            fillBelow(state, n, count, out);
            return;
        }
        for (int i = 0; i < count; i++)
            out[i] = below(n);
    }
};

} // namespace quill

#endif
