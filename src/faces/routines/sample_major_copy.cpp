#include <cmath>
#include <R_ext/Error.h>
#include <R_ext/Utils.h>
#include "faces/routines/sample_major_copy.h"

namespace quill {

namespace {

// Variables are copied a block at a time, so that the sample-major data is
// read in contiguous runs rather than one value per memory page.
const int TRANSPOSE_BLOCK = 32;

} // namespace

double *copyByVariable(const double *x, int varCount, int sampleCount, const char *name,
                       Arena &arena)
{
    const long n = sampleCount, V = varCount;
    double *columns = arena.array<double>(V * n, false);
    for (long first = 0; first < V; first += TRANSPOSE_BLOCK) {
        long width = V - first < TRANSPOSE_BLOCK ? V - first : TRANSPOSE_BLOCK;
        for (long s = 0; s < n; s++) {
            const double *row = x + s * V + first;
            for (long j = 0; j < width; j++) {
                if (!std::isfinite(row[j]))
                    Rf_error("'%s' holds a non-finite value (NA, NaN or Inf) at sample %ld, "
                             "variable %ld",
                             name, s + 1, first + j + 1);
                columns[(first + j) * n + s] = row[j];
            }
        }
        if ((first / TRANSPOSE_BLOCK) % 256 == 255)
            R_CheckUserInterrupt();
    }
    return columns;
}

} // namespace quill
