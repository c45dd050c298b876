// The exported presort routines over the row-major views of C callers.
#include <R_ext/RS.h>
#include "quill.h"
#include "core/tree/presort.h"

extern "C" {

void makeA(matrixdouble *x, matrix *sortOrder, matrix *valueRank)
{
    int n = x->rowCount, m = x->colCount;
    // With no samples the call ends before any allocation and leaves both output matrices as they
    // were.
    if (n < 1)
        return;
    double *values = R_Calloc(n, double);
    int *indices = R_Calloc(n, int);
    quill::PresortWork work = {values, indices, nullptr};
    quill::presortRowMajor(x->data, m, n, sortOrder->data, valueRank->data, work);
    // R_Calloc memory outlives the .C() call, so it is released by hand.
    R_Free(values);
    R_Free(indices);
}

// nodeSamples is not read, so a caller may pass null for it.
void modA(matrix *sortOrder, int *inBagCount, int * /*nodeSamples*/, int *inBag)
{
    *inBagCount = quill::compactRowMajorOrder(sortOrder->data, sortOrder->rowCount,
                                              sortOrder->colCount, inBag);
}

} // extern "C"
