#include <cstring>
#include "core/screen/column_order.h"

namespace quill {

namespace {

// A number (not NaN) as an unsigned key in the same order; -0 and 0 get
// keys one apart, which the steps (compared by value) treat as equal.
inline std::uint64_t orderedKey(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t sign = 1ULL << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// Stable radix passes over bytes firstByte..7 of the keys, skipping a byte
// that every key shares; the result ends in keyed, with the count entries
// after it as scratch.
void radixPasses(KeyedSample *keyed, int count, int firstByte)
{
    int histogram[8][256];
    std::memset(histogram[firstByte], 0, sizeof(int) * 256 * (8 - firstByte));
    for (int i = 0; i < count; i++)
        for (int b = firstByte; b < 8; b++)
            histogram[b][(keyed[i].key >> (8 * b)) & 0xFF]++;
    KeyedSample *from = keyed, *to = keyed + count;
    for (int b = firstByte; b < 8; b++) {
        int *counts = histogram[b];
        if (counts[(keyed[0].key >> (8 * b)) & 0xFF] == count)
            continue;
        int start = 0;
        for (int d = 0; d < 256; d++) {
            int c = counts[d];
            counts[d] = start;
            start += c;
        }
        for (int i = 0; i < count; i++)
            to[counts[(from[i].key >> (8 * b)) & 0xFF]++] = from[i];
        KeyedSample *swap = from;
        from = to;
        to = swap;
    }
    if (from != keyed)
        std::memcpy(keyed, from, static_cast<std::size_t>(count) * sizeof(KeyedSample));
}

// Insertion sort of nearly sorted keys; false (the keys still a
// permutation) once it has moved more than budget of them.
bool finishNearlySorted(KeyedSample *keyed, int count, long budget)
{
    long moved = 0;
    for (int i = 1; i < count; i++) {
        KeyedSample k = keyed[i];
        int j = i;
        while (j > 0 && keyed[j - 1].key > k.key) {
            keyed[j] = keyed[j - 1];
            j--;
        }
        keyed[j] = k;
        moved += i - j;
        if (moved > budget)
            return false;
    }
    return true;
}

// The top three bytes of a key order values to within a relative 2.5e-4,
// which a short insertion pass mends; values that share those bytes (a
// large offset and tiny variation) take the full radix sort.
void sortKeys(KeyedSample *keyed, int count)
{
    if (count < 2)
        return;
    radixPasses(keyed, count, 5);
    if (!finishNearlySorted(keyed, count, 8L * count))
        radixPasses(keyed, count, 0);
}

} // namespace

template <class Index>
OrderWork<Index> makeOrderWork(int sampleCount, Arena &arena)
{
    OrderWork<Index> work;
    ColumnOrder<Index> &order = work.order;
    order.present = order.missingCount = 0;
    order.sample = arena.array<Index>(sampleCount);
    order.sampleClass = arena.array<Index>(sampleCount);
    order.step = arena.array<std::uint8_t>(sampleCount);
    order.value = arena.array<double>(sampleCount);
    order.missing = arena.array<Index>(sampleCount);
    work.keyed = arena.array<KeyedSample>(2L * sampleCount);
    return work;
}

template <class Index>
void sortColumn(const double *column, const Index *classOf, int sampleCount,
                OrderWork<Index> &work)
{
    ColumnOrder<Index> &order = work.order;
    KeyedSample *keyed = work.keyed;
    int present = 0, missing = 0;
    for (int s = 0; s < sampleCount; s++) {
        const double v = column[s];
        if (v == v) {
            keyed[present].key = orderedKey(v);
            keyed[present].sample = static_cast<std::uint32_t>(s);
            present++;
        } else {
            order.missing[missing++] = static_cast<Index>(s);
        }
    }
    sortKeys(keyed, present);
    double previous = 0.0;
    for (int p = 0; p < present; p++) {
        const std::uint32_t s = keyed[p].sample;
        const double v = column[s];
        order.sample[p] = static_cast<Index>(s);
        order.sampleClass[p] = classOf[s];
        order.value[p] = v;
        order.step[p] = p == 0 || v > previous;
        previous = v;
    }
    order.present = present;
    order.missingCount = missing;
}

template OrderWork<std::uint16_t> makeOrderWork<std::uint16_t>(int, Arena &);
template OrderWork<std::uint32_t> makeOrderWork<std::uint32_t>(int, Arena &);
template void sortColumn<std::uint16_t>(const double *, const std::uint16_t *, int,
                                        OrderWork<std::uint16_t> &);
template void sortColumn<std::uint32_t>(const double *, const std::uint32_t *, int,
                                        OrderWork<std::uint32_t> &);

} // namespace quill
