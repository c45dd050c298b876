#ifndef QUILL_PRESORT_H
#define QUILL_PRESORT_H

namespace quill {

// Work vectors of one variable's presort, n entries each (pairs 2 n, needed
// by presortColumn only).
struct SortPair {
    unsigned long long key; // the value's bits, ordered as the values are
    int sample;
};
struct PresortWork {
    double *values;
    int *indices;
    SortPair *pairs;
};

// Sorts one variable: order receives the 1-based sample numbers in ascending
// value order and rank each sample's dense value rank, both written with the
// given strides (rank indexed by sample; null when not wanted). NaN values
// go after all numbers, in sample order, sharing one rank.
void presortVariable(const double *x, long xStride, int sampleCount, int *order,
                     long orderStride, int *rank, long rankStride, const PresortWork &work);

// The order of one contiguous column, without ranks; faster where the
// column's values are distinct.
void presortColumn(const double *column, int sampleCount, int *order, const PresortWork &work);

// Presorts every variable of sample-major data into row-major sortOrder and
// valueRank (sampleCount rows of varCount entries): the reference layout of
// the exported routines.
void presortRowMajor(const double *x, int varCount, int sampleCount, int *sortOrder,
                     int *valueRank, const PresortWork &work);

// Keeps, in every column of a row-major order, the samples flagged in inBag
// in their order, from the first row on (later rows keep what they held);
// returns their number.
int compactRowMajorOrder(int *sortOrder, int rowCount, int colCount, const int *inBag);

} // namespace quill

#endif
