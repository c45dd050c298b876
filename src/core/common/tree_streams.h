#ifndef QUILL_TREE_STREAMS_H
#define QUILL_TREE_STREAMS_H

#include <cstdint>
#include "core/common/philox.h"
#include "core/common/random_source.h"

namespace quill {

// Independent random streams, one per tree (and per purpose), under one key
// drawn once per call. Stream (a, b) is the Philox sequence whose counter
// holds the block number in its first two words and a, b in the other two,
// so a tree's numbers depend only on the key and its numbers, never on
// which thread grows it or when.
struct StreamKey {
    std::uint32_t word[2];
};

// Purposes of a tree's streams in learning on a fixed ranking: growing the
// tree, and breaking the forests' vote ties after it.
const std::uint32_t STREAM_GROW = 0;
const std::uint32_t STREAM_VOTES = 1u << 31;

struct TreeStream {
    StreamKey key;
    std::uint32_t first, second; // the stream's numbers
    std::uint64_t block;         // next block to draw
    PhiloxBlock buffer;
    int used; // words taken from buffer

    // The counter of the stream's next block.
    PhiloxBlock nextCounter()
    {
        PhiloxBlock counter = {{static_cast<std::uint32_t>(block),
                                static_cast<std::uint32_t>(block >> 32), first, second}};
        block++;
        return counter;
    }
    // The stream's next block, past the buffer.
    PhiloxBlock nextBlock() { return philox4x32(nextCounter(), key.word[0], key.word[1]); }
    // The next word of the stream.
    std::uint32_t word()
    {
        if (used == 4) {
            buffer = nextBlock();
            used = 0;
        }
        return buffer.word[used++];
    }
    // Uniform in (0, 1) with 53 random bits, from two words.
    double next()
    {
        std::uint32_t high = word() >> 5, low = word() >> 6;
        return (high * 67108864.0 + low + 0.5) / 9007199254740992.0;
    }
    // A whole number in 0..n-1 from one word (Lemire's multiply: its bias,
    // below n / 2^32, does not matter for bootstrap draws).
    static int scaledBelow(std::uint32_t word, int n)
    {
        return static_cast<int>((static_cast<std::uint64_t>(word) * static_cast<std::uint32_t>(n)) >> 32);
    }
    int below(int n) { return scaledBelow(word(), n); }
    // count calls of below(n) at once: the buffer's words first, then whole
    // blocks straight into out, which lets the blocks be computed side by
    // side; the words of a last partial block go through the buffer.
    void fillBelow(int n, int count, int *out)
    {
        int i = 0;
        for (; i < count && used < 4; i++)
            out[i] = scaledBelow(buffer.word[used++], n);
        const int GROUP = 4;
        for (; count - i >= 4 * GROUP; i += 4 * GROUP) {
            PhiloxBlock words[GROUP];
            for (int b = 0; b < GROUP; b++)
                words[b] = nextCounter();
            philox4x32Blocks<GROUP>(words, key.word[0], key.word[1]);
            for (int b = 0; b < GROUP; b++)
                for (int j = 0; j < 4; j++)
                    out[i + 4 * b + j] = scaledBelow(words[b].word[j], n);
        }
        for (; count - i >= 4; i += 4) {
            PhiloxBlock words = nextBlock();
            for (int j = 0; j < 4; j++)
                out[i + j] = scaledBelow(words.word[j], n);
        }
        for (; i < count; i++)
            out[i] = below(n);
    }
};

inline TreeStream openStream(StreamKey key, std::uint32_t first, std::uint32_t second)
{
    TreeStream stream;
    stream.key = key;
    stream.first = first;
    stream.second = second;
    stream.block = 0;
    stream.used = 4;
    return stream;
}

inline double nextStreamUniform(void *state) { return static_cast<TreeStream *>(state)->next(); }
inline int nextStreamBelow(void *state, int n) { return static_cast<TreeStream *>(state)->below(n); }
inline void fillStreamBelow(void *state, int n, int count, int *out)
{
    static_cast<TreeStream *>(state)->fillBelow(n, count, out);
}

inline RandomSource sourceOf(TreeStream &stream)
{
    return RandomSource{&nextStreamUniform, &stream, &nextStreamBelow, &fillStreamBelow};
}

} // namespace quill

#endif
