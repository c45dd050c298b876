#include <R_ext/Utils.h>
#include "core/procedures/stability_check.h"

namespace quill {

void rankByWeight(const double *weights, int varCount, double *sortKeys, int *ranking)
{
    for (int j = 0; j < varCount; j++) {
        ranking[j] = j;
        sortKeys[j] = weights[j];
    }
    revsort(sortKeys, ranking, varCount);
}

int countStableVariables(const int *previousRanking, const int *currentRanking, int checkSize,
                         int *marks)
{
    // Rankings are permutations, so counting the matching pairs is counting
    // the variables the two heads share.
    for (int j = 0; j < checkSize; j++)
        marks[previousRanking[j]] = 1;
    int stable = 0;
    for (int k = 0; k < checkSize; k++)
        stable += marks[currentRanking[k]];
    for (int j = 0; j < checkSize; j++)
        marks[previousRanking[j]] = 0;
    return stable;
}

} // namespace quill
