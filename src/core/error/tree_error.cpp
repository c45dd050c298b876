#include "core/common/bit_select.h"
#include "core/error/error_rates.h"

namespace quill {

void outOfBagError(int count, const int *classLabel, const int *treeClass, const int *inBag,
                   const double *classWeight, double *errorRate)
{
    // Which samples are out of the bag, and which of them are missed, is as
    // good as random: the sums take each term or not by a mask.
    double divisor = 0.0, error = *errorRate;
    for (int i = 0; i < count; i++) {
        const bool outOfBag = inBag[i] == 0;
        double w = classWeight ? classWeight[classLabel[i] - 1] : 1.0;
        divisor = selectDouble(outOfBag, divisor + w, divisor);
        error = selectDouble(outOfBag & (treeClass[i] != classLabel[i]), error + w, error);
    }
    *errorRate = error / divisor;
}

double listedOutOfBagError(const int *listed, int listedCount, const int *classLabel,
                           const int *treeClass, const double *classWeight)
{
    double divisor = 0.0, error = 0.0;
    for (int i = 0; i < listedCount; i++) {
        const int s = listed[i];
        double w = classWeight ? classWeight[classLabel[s] - 1] : 1.0;
        divisor += w;
        error = selectDouble(treeClass[s] != classLabel[s], error + w, error);
    }
    return error / divisor;
}

} // namespace quill
