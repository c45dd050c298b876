#ifndef QUILL_PRESORT_H
#define QUILL_PRESORT_H

namespace quill {

// Work vectors of one variable's presort, n entries each (pairs 2 n). pairs
// may be null: then R's quicksort orders every variable.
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

} // namespace quill

#endif
