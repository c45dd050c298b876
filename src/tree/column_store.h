#ifndef QUILL_COLUMN_STORE_H
#define QUILL_COLUMN_STORE_H

#include "tree/presort.h"

namespace quill {

// The procedures' own copy of the training data, one variable at a time:
// each variable's values and its samples in ascending value order lie
// consecutive in memory. A variable is presorted the first time a tree may
// split on it, so a run sorts only the variables it draws; its order is the
// one a presort of all variables would give. Value ranks are not kept: a
// tree compares neighbours only, and comparing their values says the same.
struct ColumnStore {
    int varCount, sampleCount;
    double *values; // variable v's sample values at values[v * n ...]
    int *order;     // variable v's samples in ascending order, once sorted
    int *sorted;    // per variable: presorted yet
    PresortWork work;
    const double *column(int v) const { return values + static_cast<long>(v) * sampleCount; }
    const int *orderOf(int v) const { return order + static_cast<long>(v) * sampleCount; }
};

// Copies R's sample-major data (sampleCount rows of varCount values) into a
// store, in R's transient memory, stopping with an R error naming the first
// non-finite value, before the caller has written anything.
ColumnStore makeColumnStore(const double *x, int varCount, int sampleCount, const char *name);

void ensureSorted(ColumnStore &store, int v);

// Whether variable v takes two different values over the samples.
bool storedVariableVaries(const ColumnStore &store, int v);

} // namespace quill

#endif
