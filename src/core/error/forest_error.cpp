/*
 * Turns a finished choice of forest classes into one error rate, by plain count or by class
 * weight.
 */
#include "core/error/error_rates.h"

namespace quill {

double forestError(int count, const int *classLabel, const int *forestClass,
                   int useClassWeight, const double *classWeight, double onEntry)
{
    if (useClassWeight != 1) {
        int wrong = 0;
        for (int i = 0; i < count; i++)
            if (forestClass[i] != classLabel[i])
                wrong++;
        return (onEntry + wrong) / count;
    }
    // Both sums use the true class's weight: with weights 1 and 3, labels 1, 1, 2, onEntry 0 and
    // only the last sample missed, the rate is 3 / 5, not 1 / 3.
    double wrongWeight = 0.0, totalWeight = 0.0;
    for (int i = 0; i < count; i++) {
        double w = classWeight[classLabel[i] - 1];
        totalWeight += w;
        if (forestClass[i] != classLabel[i])
            wrongWeight += w;
    }
    return (onEntry + wrongWeight) / totalWeight;
}

} // namespace quill
