#ifndef QUILL_BIT_SELECT_H
#define QUILL_BIT_SELECT_H

#include <cstdint>
#include <cstring>

namespace quill {

// taken ? chosen : other, through a bit mask. Compilers turn a conditional
// choice of a double into a branch, which costs dearly where the condition
// is as good as random (whether a sample is in the bag); the mask gives the
// very same bits without one.
inline double selectDouble(bool taken, double chosen, double other)
{
    std::uint64_t a, b;
    std::memcpy(&a, &chosen, sizeof a);
    std::memcpy(&b, &other, sizeof b);
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(taken);
    const std::uint64_t bits = (a & mask) | (b & ~mask);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace quill

#endif
