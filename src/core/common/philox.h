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

// The output blocks of count counters under one key, in place. The blocks
// are independent, so they are computed round by round side by side, each
// word position of all blocks together: that keeps the multipliers busy
// (and lets the compiler use vector lanes), where one block alone waits on
// each round. Each is the block that philox4x32() gives for its counter.
template <int count>
inline void philox4x32Blocks(PhiloxBlock *blocks, std::uint32_t key0, std::uint32_t key1)
{
    const std::uint64_t multiplier0 = 0xD2511F53u, multiplier1 = 0xCD9E8D57u;
    const std::uint32_t weyl0 = 0x9E3779B9u, weyl1 = 0xBB67AE85u;
    std::uint32_t c0[count], c1[count], c2[count], c3[count];
    for (int b = 0; b < count; b++) {
        c0[b] = blocks[b].word[0];
        c1[b] = blocks[b].word[1];
        c2[b] = blocks[b].word[2];
        c3[b] = blocks[b].word[3];
    }
    for (int round = 0; round < 10; round++) {
        if (round > 0) {
            key0 += weyl0;
            key1 += weyl1;
        }
        for (int b = 0; b < count; b++) {
            std::uint64_t product0 = multiplier0 * c0[b];
            std::uint64_t product1 = multiplier1 * c2[b];
            std::uint32_t next0 = static_cast<std::uint32_t>(product1 >> 32) ^ c1[b] ^ key0;
            std::uint32_t next2 = static_cast<std::uint32_t>(product0 >> 32) ^ c3[b] ^ key1;
            c1[b] = static_cast<std::uint32_t>(product1);
            c3[b] = static_cast<std::uint32_t>(product0);
            c0[b] = next0;
            c2[b] = next2;
        }
    }
    for (int b = 0; b < count; b++) {
        blocks[b].word[0] = c0[b];
        blocks[b].word[1] = c1[b];
        blocks[b].word[2] = c2[b];
        blocks[b].word[3] = c3[b];
    }
}

inline PhiloxBlock philox4x32(PhiloxBlock counter, std::uint32_t key0, std::uint32_t key1)
{
    philox4x32Blocks<1>(&counter, key0, key1);
    return counter;
}

} // namespace quill

#endif
