#include <algorithm>
#include <R_ext/Memory.h>
#include <R_ext/RS.h>
#include <R_ext/Utils.h>
#include "quill.h"
#include "tree/presort.h"

namespace quill {

namespace {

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
            pairs[i].value = work.values[i];
            pairs[i].sample = work.indices[i];
        }
        std::sort(pairs, pairs + numbers,
                  [](const SortPair &a, const SortPair &b) { return a.value < b.value; });
        bool distinct = true;
        for (int i = 1; i < numbers && distinct; i++)
            distinct = pairs[i].value > pairs[i - 1].value;
        if (distinct) {
            for (int i = 0; i < numbers; i++) {
                work.values[i] = pairs[i].value;
                work.indices[i] = pairs[i].sample;
            }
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
    if (sampleCount < 2)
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

} // namespace quill

extern "C" {

void makeA(matrixdouble *x, matrix *sortOrder, matrix *valueRank)
{
    int n = x->rowCount, m = x->colCount;
    if (n < 1)
        return;
    double *values = R_Calloc(n, double);
    int *indices = R_Calloc(n, int);
    quill::PresortWork work = {values, indices, nullptr};
    for (int v = 0; v < m; v++)
        quill::presortVariable(x->data + v, m, n, sortOrder->data + v, m,
                               valueRank->data + v, m, work);
    R_Free(values);
    R_Free(indices);
}

void modA(matrix *sortOrder, int *inBagCount, int * /*nodeSamples*/, int *inBag)
{
    int n = sortOrder->rowCount, m = sortOrder->colCount;
    int count = 0;
    for (int s = 0; s < n; s++)
        if (inBag[s] != 0)
            count++;
    *inBagCount = count;
    for (int v = 0; v < m; v++) {
        int *column = sortOrder->data + v;
        int placed = 0;
        for (int p = 0; p < n && placed < count; p++) {
            int s = column[static_cast<long>(p) * m];
            if (inBag[s - 1] != 0)
                column[static_cast<long>(placed++) * m] = s;
        }
    }
}

} // extern "C"
