#include <R_ext/Memory.h>
#include <R_ext/RS.h>
#include <R_ext/Utils.h>
#include "quill.h"
#include "tree/presort.h"

namespace quill {

void presortVariable(const double *x, long xStride, int sampleCount, int *order,
                     long orderStride, int *rank, long rankStride, double *values,
                     int *indices)
{
    // Numbers first, in sample order, then the NaN samples: R's quicksort
    // only ever sees numbers, and columns without NaN sort exactly as a
    // plain sort of all samples would.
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
    for (int s = 0; s < sampleCount; s++)
        if (!(x[s * xStride] == x[s * xStride]))
            indices[tail++] = s + 1;
    if (numbers > 1)
        R_qsort_I(values, indices, 1, numbers);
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

void presortColumnMajor(const double *x, int varCount, int sampleCount, int *order, int *rank,
                        double *block, double *values, int *indices, bool checkInterrupts)
{
    const long n = sampleCount;
    for (int first = 0; first < varCount; first += PRESORT_BLOCK) {
        int width = varCount - first < PRESORT_BLOCK ? varCount - first : PRESORT_BLOCK;
        for (long s = 0; s < n; s++) {
            const double *row = x + s * varCount + first;
            for (int j = 0; j < width; j++)
                block[j * n + s] = row[j];
        }
        for (int j = 0; j < width; j++) {
            long v = first + j;
            presortVariable(block + j * n, 1, sampleCount, order + v * n, 1, rank + v * n, 1,
                            values, indices);
        }
        if (checkInterrupts)
            R_CheckUserInterrupt();
    }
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
    for (int v = 0; v < m; v++)
        quill::presortVariable(x->data + v, m, n, sortOrder->data + v, m,
                               valueRank->data + v, m, values, indices);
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
