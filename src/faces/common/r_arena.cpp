/*
 * Supplies arena memory from R's transient allocator: a single callback picks the zeroed or the
 * plain R call, and a large plain block gets a page-size hint before its first use.
 */
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <R_ext/Memory.h>
#include "faces/common/r_arena.h"

namespace quill {

namespace {

void adviseHugePages(void *start, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t page = 4096;
    // The start rounds up and the end rounds down, so the advice covers only whole pages inside
    // the block: a start of 5000 becomes 8192.
    uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    uintptr_t last = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    if (bytes >= (std::size_t(4) << 20) && last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

void *allocateTransient(void *, std::size_t count, std::size_t size, bool zeroed)
{
    if (zeroed)
        return S_alloc(static_cast<long>(count), static_cast<int>(size));
    void *memory = R_alloc(count, static_cast<int>(size));
    adviseHugePages(memory, count * size);
    return memory;
}

} // namespace

Arena rTransientArena() { return Arena{&allocateTransient, nullptr}; }

} // namespace quill
