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

// Presorts every variable into a column-major master order: variable v's
// sample numbers in ascending value order at order[v * n ...], and its ranks
// by sample at rank[v * n ...]. The values are gathered a block of variables
// at a time, so that R's sample-major data is read in contiguous runs.
// values/indices are n-entry work vectors, block blockSize * n doubles.
// checkInterrupts lets the user stop between blocks; every buffer must then
// come from R's transient memory.
const int PRESORT_BLOCK = 32;
void presortColumnMajor(const double *x, int varCount, int sampleCount, int *order, int *rank,
                        double *block, double *values, int *indices, bool checkInterrupts);

} // namespace quill

#endif
