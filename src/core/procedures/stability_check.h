#ifndef QUILL_STABILITY_CHECK_H
#define QUILL_STABILITY_CHECK_H

namespace quill {

// Variables ranked by decreasing weight or score with R's heapsort (its
// order of equal values is part of the result): ranking[0] is the largest.
void rankByWeight(const double *weights, int varCount, double *sortKeys, int *ranking);

// How many of the previous best checkSize variables are again among the
// current best checkSize. marks is varCount ints of 0, left that way.
int countStableVariables(const int *previousRanking, const int *currentRanking, int checkSize,
                         int *marks);

} // namespace quill

#endif
