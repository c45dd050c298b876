#include <cstring>
#include "core/tree/key_sort.h"

namespace quill {

namespace {

// Stable least-significant-digit radix passes over bytes firstByte..7 of the
// keys; the counts of all bytes come from one pass, and a byte that all keys
// share is skipped. Leaves the result in pairs.
void radixPasses(SortPair *pairs, int count, int firstByte)
{
    int histogram[8][256];
    std::memset(histogram[firstByte], 0, sizeof(int) * 256 * (8 - firstByte));
    for (int i = 0; i < count; i++) {
        unsigned long long key = pairs[i].key;
        for (int b = firstByte; b < 8; b++)
            histogram[b][(key >> (8 * b)) & 0xFF]++;
    }
    SortPair *from = pairs, *to = pairs + count;
    for (int b = firstByte; b < 8; b++) {
        int *counts = histogram[b];
        if (counts[(pairs[0].key >> (8 * b)) & 0xFF] == count)
            continue;
        int start = 0;
        for (int d = 0; d < 256; d++) {
            int c = counts[d];
            counts[d] = start;
            start += c;
        }
        for (int i = 0; i < count; i++)
            to[counts[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        SortPair *swap = from;
        from = to;
        to = swap;
    }
    if (from != pairs)
        std::memcpy(pairs, from, static_cast<std::size_t>(count) * sizeof(SortPair));
}

// Insertion sort of nearly sorted pairs; gives up (returns false, the pairs
// still a permutation) once it has moved more than budget pairs.
bool finishNearlySorted(SortPair *pairs, int count, long budget)
{
    long moved = 0;
    for (int i = 1; i < count; i++) {
        SortPair p = pairs[i];
        int j = i;
        while (j > 0 && pairs[j - 1].key > p.key) {
            pairs[j] = pairs[j - 1];
            j--;
        }
        pairs[j] = p;
        moved += i - j;
        if (moved > budget)
            return false;
    }
    return true;
}

} // namespace

// The top three bytes hold the sign, the exponent and the leading 12 bits of
// the mantissa: ordering by them leaves only neighbours within a relative
// 2.5e-4 of each other out of order, which a short insertion pass mends. Data
// whose values agree in those bits (a large offset plus tiny variation) would
// make that pass long, so past a budget the full radix sort takes over.
void sortByKey(SortPair *pairs, int count)
{
    if (count < 2)
        return;
    radixPasses(pairs, count, 5);
    if (!finishNearlySorted(pairs, count, 8L * count))
        radixPasses(pairs, count, 0);
}

} // namespace quill
