#include "core/error/error_rates.h"

namespace quill {

void outOfBagError(int count, const int *classLabel, const int *treeClass, const int *inBag,
                   const double *classWeight, double *errorRate)
{
    double divisor = 0.0;
    for (int i = 0; i < count; i++) {
        if (inBag[i] != 0)
            continue;
        double w = classWeight ? classWeight[classLabel[i] - 1] : 1.0;
        divisor += w;
        if (treeClass[i] != classLabel[i])
            *errorRate += w;
    }
    *errorRate /= divisor;
}

} // namespace quill
