#ifndef QUILL_PHILOX_H
#define QUILL_PHILOX_H

#include <cstdint>

namespace quill {

// Philox4x32-10 (Salmon, Moraes, Dror and Shaw, "Parallel random numbers: as
// easy as 1, 2, 3", SC 2011): a counter-based generator. The output block for
// a counter and a key is a fixed function of both, so any number of streams,
// keyed and numbered, can be drawn from in any order, on any thread, and
// each gives the same numbers every time.
struct PhiloxBlock {
    std::uint32_t word[4];
};

namespace detail {

// One round on one block.
inline void philoxRound(std::uint32_t *c, std::uint32_t key0, std::uint32_t key1)
{
    const std::uint64_t multiplier0 = 0xD2511F53u, multiplier1 = 0xCD9E8D57u;
    std::uint64_t product0 = multiplier0 * c[0];
    std::uint64_t product1 = multiplier1 * c[2];
    std::uint32_t next0 = static_cast<std::uint32_t>(product1 >> 32) ^ c[1] ^ key0;
    std::uint32_t next1 = static_cast<std::uint32_t>(product1);
    std::uint32_t next2 = static_cast<std::uint32_t>(product0 >> 32) ^ c[3] ^ key1;
    std::uint32_t next3 = static_cast<std::uint32_t>(product0);
    c[0] = next0;
    c[1] = next1;
    c[2] = next2;
    c[3] = next3;
}

} // namespace detail

// The output blocks of count counters under one key, in place. The blocks
// are independent, so several of them are computed round by round side by
// side, which keeps the multipliers busy; each is the block that
// philox4x32() gives for its counter.
template <int count>
inline void philox4x32Blocks(PhiloxBlock *blocks, std::uint32_t key0, std::uint32_t key1)
{
    const std::uint32_t weyl0 = 0x9E3779B9u, weyl1 = 0xBB67AE85u;
    for (int round = 0; round < 10; round++) {
        if (round > 0) {
            key0 += weyl0;
            key1 += weyl1;
        }
        for (int b = 0; b < count; b++)
            detail::philoxRound(blocks[b].word, key0, key1);
    }
}

inline PhiloxBlock philox4x32(PhiloxBlock counter, std::uint32_t key0, std::uint32_t key1)
{
    philox4x32Blocks<1>(&counter, key0, key1);
    return counter;
}

} // namespace quill

#endif
