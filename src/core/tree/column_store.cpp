/*
 * Builds the store of presorted columns and sorts a variable on first demand. makeColumnStore sets
 * aside room for all orders but sorts nothing; ensureSorted must return for a variable before its
 * order, slot or NaN facts are read. Threads coordinate through the variable's sortState alone,
 * without a lock.
 */
#include <new>
#include <thread>
#include "core/tree/column_store.h"

namespace quill {

namespace {

// A state only moves forward, and SORTED is final.
enum SortState { UNSORTED = 0, SORTING = 1, SORTED = 2 };

std::atomic<int> *atomicCounters(long count, Arena &arena)
{
    // The arena supplies bare storage, so each atomic is constructed in place.
    std::atomic<int> *counters = arena.array<std::atomic<int>>(count);
    for (long i = 0; i < count; i++)
        new (counters + i) std::atomic<int>(0);
    return counters;
}

// Marks the steps of a sorted order (see ColumnStore); returns how many
// values are not NaN.
int markSteps(const double *column, int sampleCount, int *order)
{
    // Comparisons with NaN are false, so a NaN neither counts as present nor gets a step: sorted
    // values 1, 1, 3, NaN mark only the 3 and return 3.
    int present = 0;
    double previous = 0.0;
    for (int p = 0; p < sampleCount; p++) {
        const double value = column[order[p] - 1];
        present += value == value;
        if (p > 0 && value > previous)
            order[p] |= ORDER_STEP;
        previous = value;
    }
    return present;
}

} // namespace

ColumnStore makeColumnStore(const DataMatrix &data, Arena &arena)
{
    ColumnStore store;
    const long n = data.sampleCount, V = data.varCount;
    store.varCount = data.varCount;
    store.sampleCount = data.sampleCount;
    store.data = data;
    store.sortState = atomicCounters(V, arena);
    store.orderSlot = arena.array<int>(V, false);
    store.holdsNaN = arena.array<bool>(V, false);
    store.presentCount = arena.array<int>(V, false);
    // Left untouched until a variable is sorted into it.
    store.orders = arena.array<int>(V * n, false);
    store.slotsUsed = atomicCounters(1, arena);
    return store;
}

PresortWork makePresortWork(int sampleCount, Arena &arena)
{
    PresortWork work;
    work.values = arena.array<double>(sampleCount, false);
    work.indices = arena.array<int>(sampleCount, false);
    work.pairs = arena.array<SortPair>(2L * sampleCount, false);
    return work;
}

void ensureSorted(ColumnStore &store, int v, const PresortWork &work)
{
    std::atomic<int> &state = store.sortState[v];
    if (state.load(std::memory_order_acquire) == SORTED)
        return;
    // The exchange lets exactly one thread through to sort; the others fall to the wait below.
    int expected = UNSORTED;
    if (state.compare_exchange_strong(expected, SORTING, std::memory_order_acq_rel)) {
        // Relaxed order is enough to hand out distinct slots; the release store below publishes
        // the results.
        int slot = store.slotsUsed->fetch_add(1, std::memory_order_relaxed);
        int *order = store.orders + static_cast<long>(slot) * store.sampleCount;
        presortColumn(store.column(v), store.sampleCount, order, work);
        store.presentCount[v] = markSteps(store.column(v), store.sampleCount, order);
        store.holdsNaN[v] = store.presentCount[v] < store.sampleCount;
        store.orderSlot[v] = slot;
        // Must stay last: a thread that sees SORTED by an acquire load also sees everything
        // written above.
        state.store(SORTED, std::memory_order_release);
        return;
    }
    while (state.load(std::memory_order_acquire) != SORTED)
        std::this_thread::yield();
}

} // namespace quill
