#ifndef QUILL_ARENA_H
#define QUILL_ARENA_H

#include <cstddef>

namespace quill {

// Where the work space of a call comes from. The core allocates nothing of
// its own: the entry points hand it an arena over R's transient memory, so
// nothing outlives the call and nothing is left to free when R leaves the
// call early (an error or an interrupt).
struct Arena {
    void *(*allocate)(void *context, std::size_t count, std::size_t size, bool zeroed);
    void *context;
    // Never empty, so that a count of 0 still gives a valid pointer.
    // Memory that is not zeroed is not touched either: large blocks cost
    // resident memory only as they are written.
    template <class T>
    T *array(long count, bool zeroed = true)
    {
        std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 1;
        return static_cast<T *>(allocate(context, n, sizeof(T), zeroed));
    }
};

} // namespace quill

#endif
