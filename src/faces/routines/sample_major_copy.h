#ifndef QUILL_SAMPLE_MAJOR_COPY_H
#define QUILL_SAMPLE_MAJOR_COPY_H

#include "core/common/arena.h"

namespace quill {

// The exported procedures get each sample's values together; their trees
// read the data by variable. Copies sampleCount rows of varCount values into
// varCount columns of sampleCount, stopping with an R error naming the first
// non-finite value before the caller has written anything.
double *copyByVariable(const double *x, int varCount, int sampleCount, const char *name,
                       Arena &arena);

} // namespace quill

#endif
