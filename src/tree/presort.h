#ifndef QUILL_PRESORT_H
#define QUILL_PRESORT_H

namespace quill {

// Sorts one variable: order receives the 1-based sample numbers in ascending
// value order and rank each sample's dense value rank, both written with the
// given strides (rank indexed by sample). values/indices are n-entry work
// vectors. NaN values go after all numbers, in sample order, sharing one rank.
void presortVariable(const double *x, long xStride, int sampleCount, int *order,
                     long orderStride, int *rank, long rankStride, double *values,
                     int *indices);

} // namespace quill

#endif
