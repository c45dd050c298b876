#include <cmath>
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <R_ext/Error.h>
#include <R_ext/Memory.h>
#include <R_ext/Utils.h>
#include "tree/column_store.h"

namespace quill {

namespace {

void adviseHugePages(void *start, long bytes);

template <class T>
T *transient(long count, bool zeroed)
{
    long n = count > 0 ? count : 1;
    T *memory = reinterpret_cast<T *>(zeroed ? S_alloc(n, sizeof(T)) : R_alloc(n, sizeof(T)));
    if (!zeroed)
        adviseHugePages(memory, n * static_cast<long>(sizeof(T)));
    return memory;
}

// Large work arrays are touched page by page as the run goes; on Linux,
// asking for huge pages saves most of the page faults that this costs.
void adviseHugePages(void *start, long bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t page = 4096;
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t last = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    if (bytes >= (4L << 20) && last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

// Variables are copied a block at a time, so that R's sample-major data is
// read in contiguous runs rather than one value per memory page.
const int TRANSPOSE_BLOCK = 32;

} // namespace

ColumnStore makeColumnStore(const double *x, int varCount, int sampleCount, const char *name)
{
    ColumnStore store;
    const long n = sampleCount, V = varCount;
    store.varCount = varCount;
    store.sampleCount = sampleCount;
    store.values = transient<double>(V * n, false);
    // Zero-filled at once, so that the memory of a run does not grow from one
    // iteration to the next as more variables get sorted.
    store.order = transient<int>(V * n, true);
    store.sorted = transient<int>(V, true);
    store.work.values = transient<double>(n, false);
    store.work.indices = transient<int>(n, false);
    store.work.pairs = transient<SortPair>(2 * n, false);
    for (long first = 0; first < V; first += TRANSPOSE_BLOCK) {
        long width = V - first < TRANSPOSE_BLOCK ? V - first : TRANSPOSE_BLOCK;
        for (long s = 0; s < n; s++) {
            const double *row = x + s * V + first;
            for (long j = 0; j < width; j++) {
                if (!std::isfinite(row[j]))
                    Rf_error("'%s' holds a non-finite value (NA, NaN or Inf) at sample %ld, "
                             "variable %ld",
                             name, s + 1, first + j + 1);
                store.values[(first + j) * n + s] = row[j];
            }
        }
        if ((first / TRANSPOSE_BLOCK) % 256 == 255)
            R_CheckUserInterrupt();
    }
    return store;
}

void ensureSorted(ColumnStore &store, int v)
{
    if (store.sorted[v])
        return;
    long offset = static_cast<long>(v) * store.sampleCount;
    presortVariable(store.values + offset, 1, store.sampleCount, store.order + offset, 1,
                    nullptr, 0, store.work);
    store.sorted[v] = 1;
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
