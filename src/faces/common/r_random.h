#ifndef QUILL_R_RANDOM_H
#define QUILL_R_RANDOM_H

#include <R_ext/Random.h>
#include "core/common/random_source.h"

namespace quill {

// R's own generator as the core's random source. Its draws must lie
// between GetRNGstate() and PutRNGstate() on R's thread.
inline double nextRUniform(void *) { return unif_rand(); }

inline RandomSource rUniformSource() { return RandomSource{&nextRUniform, nullptr, nullptr, nullptr}; }

} // namespace quill

#endif
