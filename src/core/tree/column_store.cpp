#include "core/tree/column_store.h"

namespace quill {

ColumnStore makeColumnStore(const DataMatrix &data, Arena &arena)
{
    ColumnStore store;
    const long n = data.sampleCount, V = data.varCount;
    store.varCount = data.varCount;
    store.sampleCount = data.sampleCount;
    store.data = data;
    store.orderSlot = arena.array<int>(V, false);
    for (long v = 0; v < V; v++)
        store.orderSlot[v] = -1;
    // Left untouched until a variable is sorted into it.
    store.orders = arena.array<int>(V * n, false);
    store.slotsUsed = 0;
    store.work.values = arena.array<double>(n, false);
    store.work.indices = arena.array<int>(n, false);
    store.work.pairs = arena.array<SortPair>(2 * n, false);
    return store;
}

void ensureSorted(ColumnStore &store, int v)
{
    if (store.orderSlot[v] >= 0)
        return;
    store.orderSlot[v] = store.slotsUsed++;
    presortColumn(store.column(v), store.sampleCount, store.orderOf(v), store.work);
}

bool storedVariableVaries(const ColumnStore &store, int v)
{
    const double *values = store.column(v);
    for (int s = 1; s < store.sampleCount; s++)
        if (values[s] != values[0])
            return true;
    return false;
}

} // namespace quill
