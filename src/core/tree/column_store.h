#ifndef QUILL_COLUMN_STORE_H
#define QUILL_COLUMN_STORE_H

#include <atomic>
#include "core/common/arena.h"
#include "core/common/data_matrix.h"
#include "core/tree/presort.h"

namespace quill {

// The training data one variable at a time, as the procedures read it: each
// variable's values lie consecutive (R's own matrix layout, read in place,
// or a copy of sample-major data). A variable is presorted the first time a
// tree may split on it, so a run sorts only the variables it draws, and its
// order takes the next free slot: the order memory in use grows with the
// variables sorted, not with all of them. The order is the one a presort of
// every variable would give, whoever sorts it. Value ranks are not kept: a
// tree compares neighbours only, and comparing their values says the same.
//
// Trees grown at once on several threads share the store: a variable is
// sorted by the first tree that needs it, while others that need it wait.
//
// Each entry of an order holds a sample number and, in its top bit
// (ORDER_STEP), whether that sample's value is larger than the value of the
// sample before it: a sample's value exceeds that of any earlier sample
// exactly when a step lies between them, which an in-bag packing reads
// without touching the values. The samples whose value is NaN (a missing
// cell) come last, in sample order, after presentCount numbers.
struct ColumnStore {
    int varCount, sampleCount;
    DataMatrix data;               // by variable: each variable's values consecutive
    std::atomic<int> *sortState;   // per variable: UNSORTED, SORTING or SORTED
    int *orderSlot;                // per variable: its slot in orders once sorted
    bool *holdsNaN;                // per variable, once sorted: some value is NaN
    int *presentCount;             // per variable, once sorted: its values not NaN
    int *orders;                   // one slot of n entries per sorted variable
    std::atomic<int> *slotsUsed;
    const double *column(int v) const { return data.values + data.columnOffset(v); }
    const int *orderOf(int v) const
    {
        return orders + static_cast<long>(orderSlot[v]) * sampleCount;
    }
};

const int ORDER_STEP = static_cast<int>(1u << 31);
inline int orderedSample(int entry) { return entry & ~ORDER_STEP; }
inline int orderStep(int entry) { return static_cast<int>(static_cast<unsigned>(entry) >> 31); }

// Asks the processor to start loading variable v's values, which a tree
// reads once it is grown (its thresholds, its out-of-bag samples): on wide
// data they are rarely in cache, and the growth hides the wait. A hint
// only, where the compiler has one.
inline void prefetchColumn(const ColumnStore &store, int v)
{
#if defined(__GNUC__) || defined(__clang__)
    const char *start = reinterpret_cast<const char *>(store.column(v));
    const long bytes = static_cast<long>(store.sampleCount) * sizeof(double);
    for (long offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(start + offset);
#else
    (void)store;
    (void)v;
#endif
}

// A store over variable-major data (sampleStride 1), which it reads but
// never writes; its work space comes from the arena.
ColumnStore makeColumnStore(const DataMatrix &data, Arena &arena);

// Makes sure that variable v is sorted, sorting it with the caller's work
// space when no one has yet.
void ensureSorted(ColumnStore &store, int v, const PresortWork &work);

// Work space for one thread's presorts.
PresortWork makePresortWork(int sampleCount, Arena &arena);

} // namespace quill

#endif
