#ifndef QUILL_WORK_SPACE_H
#define QUILL_WORK_SPACE_H

#include <R_ext/Memory.h>

namespace quill {

// Zero-filled work space from R's transient memory, reclaimed when the .C()
// call returns (or is left by an error or an interrupt). Never empty, so that
// a count of 0 still gives a valid pointer.
template <class T>
T *workArray(long count)
{
    return reinterpret_cast<T *>(S_alloc(count > 0 ? count : 1, sizeof(T)));
}

} // namespace quill

#endif
