#ifndef QUILL_COLUMN_ORDER_H
#define QUILL_COLUMN_ORDER_H

#include <cstdint>
#include "core/common/arena.h"
#include "core/tree/presort.h"

namespace quill {

// One variable's samples by value, as its screen trees read them: the
// samples with a value in ascending order (the order of equal values is
// left open: no tree ever separates them), and the samples missing the
// variable set aside. Index is the narrowest unsigned type that holds
// every sample number (uint16_t up to 65,535 samples).
template <class Index>
struct ColumnOrder {
    int present;         // samples with a value
    Index *sample;       // present of them, by ascending value
    Index *sampleClass;  // their classes, 0-based
    std::uint8_t *step;  // step[p]: value[p] > value[p - 1] (step[0] = 1)
    double *value;       // their values
    int missingCount;
    Index *missing;      // the samples without a value, in sample order
};

// The order's arrays and the sort's scratch, for sampleCount samples.
template <class Index>
struct OrderWork {
    ColumnOrder<Index> order;
    SortPair *keyed; // 2 * sampleCount: the keys and the sort's scratch
};

template <class Index>
OrderWork<Index> makeOrderWork(int sampleCount, Arena &arena);

// Sorts column (sampleCount values, NaN where missing) into work.order;
// classOf gives every sample's 0-based class.
template <class Index>
void sortColumn(const double *column, const Index *classOf, int sampleCount,
                OrderWork<Index> &work);

} // namespace quill

#endif
