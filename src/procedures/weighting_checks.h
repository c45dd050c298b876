#ifndef QUILL_WEIGHTING_CHECKS_H
#define QUILL_WEIGHTING_CHECKS_H

namespace quill {

// Refuses, with an R error naming the cause, the inputs of a weighting run
// that would read outside R's vectors or could never be processed: a class
// without samples (no bootstrap sample is ever accepted), too few samples to
// leave one out of bag, or no variable taking two different values (no tree
// ever splits). classCount is the count after raising 1 to 2.
// Also refuses tree and bag-count records larger than any R vector.
void requireRecordLengths(int sampleCount, const int *options, int treeCount, int nodeCapacity);

// x may be null when the caller has already refused non-finite data; the
// variation test then reads the store instead.
struct ColumnStore;
void requireWeightingInput(const double *x, const ColumnStore *store, int varCount,
                           int sampleCount, const int *classLabel, int classCount,
                           int treeCount, int varsPerTree, int nodeCapacity, int *classSize);

} // namespace quill

#endif
