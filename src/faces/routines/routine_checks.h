#ifndef QUILL_ROUTINE_CHECKS_H
#define QUILL_ROUTINE_CHECKS_H

#include "core/common/data_matrix.h"

// Checks that the exported routines make before they write anything, by the
// names of their arguments. Each failing check stops the call with an R
// error (longjmp): the callers hold no C++ object with a destructor.
namespace quill {

void requireCount(int value, const char *name); // value >= 0
void requireAtLeast(int value, int minimum, const char *name);
void requireAtMost(int value, int maximum, const char *name, const char *limitName);
void requireNodeCapacity(int nodeCapacity); // odd and >= 3
// .C() passes no vector longer than the largest int: a count whose vector
// would need more entries cannot match what the caller passed.
void requireVectorLength(double entries, const char *what);
void requireLabels(const int *label, int count, int classCount, const char *name);
void requireFiniteData(const DataMatrix &data, const char *name);
void requireNonNegativeFinite(const double *values, int count, const char *name);

// The tree and bag-count records of a weighting run fit in R vectors; the
// flags that size them (options[1], options[2]) are not NA, which would
// read as on for records sized for off.
void requireRecordLengths(int sampleCount, const int *options, int treeCount, int nodeCapacity);

// The forest's vote settings of a curves run give no NaN: every
// vote divisor is above 0 (NaN included in the refusal) and, when the
// errors are class-weighted, the weights are finite, non-negative and sum
// to a finite positive total over the training and over the test samples.
void requireVoteSettings(const double *voteDivisor, int useClassWeight,
                         const double *classWeight, int classCount, const int *classLabel,
                         int sampleCount, const int *testLabel, int testCount);

// Refuses the inputs of a weighting run that could never be processed: a
// class without samples (no bootstrap sample is ever accepted), too few
// samples to leave one out of bag, or no variable taking two different
// values (no tree ever splits). classCount is the count after raising 1 to
// 2; classSize receives the class sizes. checkFinite: refuse non-finite
// values too (callers that copied the data have already checked them).
void requireWeightingInput(const DataMatrix &data, const int *classLabel, int classCount,
                           int treeCount, int varsPerTree, int nodeCapacity, bool checkFinite,
                           int *classSize);

} // namespace quill

#endif
