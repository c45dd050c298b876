#include <cstring>
#include <R_ext/Utils.h>
#include "core/tree/presort.h"

namespace quill {

namespace {

// Maps a number to an unsigned key with the same order, so that a radix
// sort can order the numbers without comparisons.
inline unsigned long long orderedKey(double value)
{
    unsigned long long bits;
    std::memcpy(&bits, &value, sizeof bits);
    const unsigned long long sign = 1ULL << 63;
    return (bits & sign) ? ~bits : bits | sign;
}

// Stable least-significant-digit radix sort of count pairs, a byte at a
// time; the counts of all eight bytes come from one pass, and a byte that
// all keys share is skipped. Leaves the result in pairs, using the count
// pairs after them as the second buffer.
void radixSort(SortPair *pairs, int count)
{
    int histogram[8][256] = {};
    for (int i = 0; i < count; i++) {
        unsigned long long key = pairs[i].key;
        for (int b = 0; b < 8; b++)
            histogram[b][(key >> (8 * b)) & 0xFF]++;
    }
    SortPair *from = pairs, *to = pairs + count;
    for (int b = 0; b < 8; b++) {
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
        std::memcpy(pairs, from, static_cast<size_t>(count) * sizeof(SortPair));
}

// The order of equal values is R's quicksort's and part of the results.
// Where a variable has no equal values, its ascending order is unique, so a
// faster sort finds the very same one; R's routine sorts the rest.
void sortNumbers(int numbers, const PresortWork &work)
{
    if (numbers < 2)
        return;
    if (work.pairs) {
        SortPair *pairs = work.pairs;
        for (int i = 0; i < numbers; i++) {
            pairs[i].key = orderedKey(work.values[i]);
            pairs[i].sample = i;
        }
        radixSort(pairs, numbers);
        bool distinct = true;
        for (int i = 1; i < numbers && distinct; i++)
            distinct = work.values[pairs[i].sample] > work.values[pairs[i - 1].sample];
        if (distinct) {
            // pairs[].sample holds positions in the unsorted vectors; the
            // second half of pairs is free again for the permuted copy.
            double *sortedValues = reinterpret_cast<double *>(pairs + numbers);
            int *sortedIndices = reinterpret_cast<int *>(sortedValues + numbers);
            for (int i = 0; i < numbers; i++) {
                sortedValues[i] = work.values[pairs[i].sample];
                sortedIndices[i] = work.indices[pairs[i].sample];
            }
            std::memcpy(work.values, sortedValues, static_cast<size_t>(numbers) * sizeof(double));
            std::memcpy(work.indices, sortedIndices, static_cast<size_t>(numbers) * sizeof(int));
            return;
        }
    }
    R_qsort_I(work.values, work.indices, 1, numbers);
}

} // namespace

void presortVariable(const double *x, long xStride, int sampleCount, int *order,
                     long orderStride, int *rank, long rankStride, const PresortWork &work)
{
    // Numbers first, in sample order, then the NaN samples: the sort only
    // ever sees numbers, and columns without NaN sort exactly as a plain sort
    // of all samples would.
    double *values = work.values;
    int *indices = work.indices;
    int numbers = 0;
    for (int s = 0; s < sampleCount; s++) {
        double v = x[s * xStride];
        if (v == v) {
            values[numbers] = v;
            indices[numbers] = s + 1;
            numbers++;
        }
    }
    int tail = numbers;
    for (int s = 0; tail < sampleCount; s++)
        if (!(x[s * xStride] == x[s * xStride]))
            indices[tail++] = s + 1;
    sortNumbers(numbers, work);
    for (int p = 0; p < sampleCount; p++)
        order[p * orderStride] = indices[p];
    if (sampleCount < 2 || !rank)
        return; // a lone sample has no neighbour whose rank anything compares
    int current = 0;
    for (int p = 0; p < numbers; p++) {
        if (p == 0 || values[p] > values[p - 1])
            current++;
        rank[(indices[p] - 1) * rankStride] = current;
    }
    for (int p = numbers; p < sampleCount; p++)
        rank[(indices[p] - 1) * rankStride] = current + 1;
}

void presortRowMajor(const double *x, int varCount, int sampleCount, int *sortOrder,
                     int *valueRank, const PresortWork &work)
{
    if (sampleCount < 1)
        return;
    for (int v = 0; v < varCount; v++)
        presortVariable(x + v, varCount, sampleCount, sortOrder + v, varCount, valueRank + v,
                        varCount, work);
}

int compactRowMajorOrder(int *sortOrder, int rowCount, int colCount, const int *inBag)
{
    int count = 0;
    for (int s = 0; s < rowCount; s++)
        if (inBag[s] != 0)
            count++;
    for (int v = 0; v < colCount; v++) {
        int *column = sortOrder + v;
        int placed = 0;
        for (int p = 0; p < rowCount && placed < count; p++) {
            int s = column[static_cast<long>(p) * colCount];
            if (inBag[s - 1] != 0)
                column[static_cast<long>(placed++) * colCount] = s;
        }
    }
    return count;
}

} // namespace quill
