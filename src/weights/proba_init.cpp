/*
 * Fills proba with equal weights; a count of 4 gives 0.25.
 */
#include "quill.h"

extern "C" void proba_init(double *proba, int *varCount)
{
    int count = *varCount;
    if (count < 1)
        return;
    double uniform = 1.0 / count;
    for (int i = 0; i < count; i++)
        proba[i] = uniform;
}
