#ifndef QUILL_TRAINING_FACTS_H
#define QUILL_TRAINING_FACTS_H

#include "core/common/data_matrix.h"

namespace quill {

// Counts the samples of every class (classSize has classCount entries;
// labels lie in 1..classCount).
void countClasses(const int *label, int count, int classCount, int *classSize);

// Whether variable v (0-based) takes two different values over the samples.
bool variableVaries(const DataMatrix &data, int v);

// Whether some cell of the data is missing (NaN).
bool holdsMissing(const DataMatrix &data);

} // namespace quill

#endif
