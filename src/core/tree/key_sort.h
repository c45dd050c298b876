#ifndef QUILL_KEY_SORT_H
#define QUILL_KEY_SORT_H

#include <cstring>
#include "core/tree/presort.h"

namespace quill {

// Maps a number (not NaN) to an unsigned key with the same order.
inline unsigned long long orderedKey(double value)
{
    unsigned long long bits;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned long long sign = 1ULL << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// Sorts count pairs by key, ascending, using the count pairs after them as
// scratch. Not stable among equal keys: callers that care about the order
// of ties check for them afterwards.
void sortByKey(SortPair *pairs, int count);

} // namespace quill

#endif
