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

// Purposes of a tree's streams in the curves run: growing the
// tree, and breaking the forests' vote ties after it.
const std::uint32_t STREAM_GROW = 0;
const std::uint32_t STREAM_VOTES = 1u << 31;

struct TreeStream {
    // Blocks are made eight at a time (see philox4x32Blocks): a tree draws
    // hundreds of words, so the few a stream leaves unread cost little.
    static const int GROUP = 8, BUFFER_WORDS = 4 * GROUP;
    StreamKey key;
    std::uint32_t first, second; // the stream's numbers
    std::uint64_t block;         // next block to draw
    std::uint32_t buffer[BUFFER_WORDS];
    int used; // words taken from buffer

    // The stream's next GROUP blocks, in order, into words.
    void nextBlocks(std::uint32_t *words)
    {
        PhiloxBlock blocks[GROUP];
        for (int b = 0; b < GROUP; b++) {
            blocks[b] = PhiloxBlock{{static_cast<std::uint32_t>(block),
                                     static_cast<std::uint32_t>(block >> 32), first, second}};
            block++;
        }
        philox4x32Blocks<GROUP>(blocks, key.word[0], key.word[1]);
        for (int b = 0; b < GROUP; b++)
            for (int j = 0; j < 4; j++)
                words[4 * b + j] = blocks[b].word[j];
    }
    // The next word of the stream.
    std::uint32_t word()
    {
        if (used == BUFFER_WORDS) {
            nextBlocks(buffer);
            used = 0;
        }
        return buffer[used++];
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
    // groups of blocks straight into out; the rest through the buffer.
    void fillBelow(int n, int count, int *out)
    {
        int i = 0;
        for (; i < count && used < BUFFER_WORDS; i++)
            out[i] = scaledBelow(buffer[used++], n);
        for (; count - i >= BUFFER_WORDS; i += BUFFER_WORDS) {
            std::uint32_t words[BUFFER_WORDS];
            nextBlocks(words);
            for (int j = 0; j < BUFFER_WORDS; j++)
                out[i + j] = scaledBelow(words[j], n);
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
    stream.used = TreeStream::BUFFER_WORDS;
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
