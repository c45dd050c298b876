#ifndef QUILL_FILL_H
#define QUILL_FILL_H

#include <cstring>

namespace quill {

// Zero-fills count elements (nothing for a count of 0 or less); the byte
// size is computed in size_t so that large arrays never overflow an int.
template <class T>
inline void clearArray(T *array, long count)
{
    if (count > 0)
        std::memset(array, 0, static_cast<std::size_t>(count) * sizeof(T));
}

} // namespace quill

#endif
