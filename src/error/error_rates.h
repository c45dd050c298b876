#ifndef QUILL_ERROR_RATES_H
#define QUILL_ERROR_RATES_H

namespace quill {

// Out-of-bag error of one tree: misclassified out-of-bag samples over all of
// them, each counted with its true class's weight when classWeight is given,
// else with 1. Added to *errorRate before the division.
void outOfBagError(int count, const int *classLabel, const int *treeClass, const int *inBag,
                   const double *classWeight, double *errorRate);

// The class that one sample's votes choose: every class's share of the votes,
// divided by its divisor, compared in class order; a uniform number is drawn
// for every class whose score reaches the best so far.
template <class Votes>
inline void chooseForestClass(const Votes *votes, int classCount, int treeNumber,
                              const double *voteDivisor, int *forestClass);

// The forest's error after the choice: misclassified over all samples,
// weighted by true class when useClassWeight is 1.
double forestError(int count, const int *classLabel, const int *forestClass,
                   int useClassWeight, const double *classWeight, double onEntry);

} // namespace quill

#include <R_ext/Random.h>

template <class Votes>
inline void quill::chooseForestClass(const Votes *votes, int classCount, int treeNumber,
                                     const double *voteDivisor, int *forestClass)
{
    double best = 0.0;
    for (int j = 1; j <= classCount; j++) {
        double score = (static_cast<double>(votes[j - 1]) / treeNumber) / voteDivisor[j - 1];
        if (score > best) {
            *forestClass = j;
            best = score;
        }
        if (score == best && unif_rand() > 0.5)
            *forestClass = j;
    }
}

#endif
