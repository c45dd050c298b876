/*
 * Adds one tree's class for every sample to the vote counts, lets each sample's votes choose its
 * class and reduces the choices to one error rate. Both entry points finish all votes before the
 * first choice, and the choices draw random numbers in sample order, so reordering the loops'
 * samples would change how ties fall. The value in *errorRate on entry joins the numerator.
 */
#include "quill.h"
#include "error/error_rates.h"

namespace quill {

double forestError(int count, const int *classLabel, const int *forestClass,
                   int useClassWeight, const double *classWeight, double onEntry)
{
    if (useClassWeight != 1) {
        // Any setting other than 1 asks for the plain rate.
        int wrong = 0;
        for (int i = 0; i < count; i++)
            if (forestClass[i] != classLabel[i])
                wrong++;
        // The sum is a double, so nothing is truncated: 1 wrong of 4 with onEntry 0 gives 0.25.
        return (onEntry + wrong) / count;
    }
    double wrongWeight = 0.0, totalWeight = 0.0;
    for (int i = 0; i < count; i++) {
        // The true class sets the weight, not the chosen one. With weights 1 and 3 and one sample
        // of each class, missing only the second gives 3 / 4.
        double w = classWeight[classLabel[i] - 1];
        totalWeight += w;
        if (forestClass[i] != classLabel[i])
            wrongWeight += w;
    }
    return (onEntry + wrongWeight) / totalWeight;
}

} // namespace quill

extern "C" {

void TestSetError(matrixdouble *voteCounts, int *treeClass, int *classLabel, int *forestClass,
                  int count, int classCount, int treeNumber, double *errorRate,
                  double *voteDivisor, int useClassWeight, double *classWeight)
{
    // Class codes are 1-based and columns 0-based, so a code outside 1..classCount would write
    // outside the sample's counts.
    for (int i = 0; i < count; i++)
        voteCounts->rowPtr[i][treeClass[i] - 1] += 1.0;
    for (int i = 0; i < count; i++)
        quill::chooseForestClass(voteCounts->rowPtr[i], classCount, treeNumber, voteDivisor,
                                 forestClass + i);
    *errorRate = quill::forestError(count, classLabel, forestClass, useClassWeight,
                                    classWeight, *errorRate);
}

void inbagError(int count, int classCount, int *classLabel, matrix *voteCounts,
                double *errorRate, int *forestClass, double *voteDivisor, int *treeClass,
                int treeNumber, int useClassWeight, double *classWeight)
{
    // Choosing sample by sample after all votes are in draws the same
    // numbers in the same order as the test-set routine.
    for (int i = 0; i < count; i++)
        voteCounts->rowPtr[i][treeClass[i] - 1] += 1;
    for (int i = 0; i < count; i++)
        quill::chooseForestClass(voteCounts->rowPtr[i], classCount, treeNumber, voteDivisor,
                                 forestClass + i);
    *errorRate = quill::forestError(count, classLabel, forestClass, useClassWeight,
                                    classWeight, *errorRate);
}

} // extern "C"
