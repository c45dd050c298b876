#include <cstring>
#include <R_ext/Utils.h>
#include "core/tree/key_sort.h"
#include "core/tree/presort.h"

namespace quill {

namespace {

// The order of equal values is R's quicksort's and part of the results.
void sortNumbers(int numbers, const PresortWork &work)
{
    if (numbers >= 2)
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

// Where a variable has no equal values, its ascending order is unique, so a
// faster sort of the values' keys finds the very same order; a variable with
// equal values (or a NaN) goes through R's quicksort.
void presortColumn(const double *column, int sampleCount, int *order, const PresortWork &work)
{
    SortPair *pairs = work.pairs;
    bool numbers = true;
    for (int s = 0; s < sampleCount; s++) {
        numbers = numbers && column[s] == column[s];
        pairs[s].key = numbers ? orderedKey(column[s]) : 0;
        pairs[s].sample = s;
    }
    if (numbers) {
        sortByKey(pairs, sampleCount);
        bool distinct = true;
        for (int p = 1; p < sampleCount && distinct; p++)
            distinct = column[pairs[p].sample] > column[pairs[p - 1].sample];
        if (distinct) {
            for (int p = 0; p < sampleCount; p++)
                order[p] = pairs[p].sample + 1;
            return;
        }
    }
    presortVariable(column, 1, sampleCount, order, 1, nullptr, 0, work);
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
