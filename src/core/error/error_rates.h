#ifndef QUILL_ERROR_RATES_H
#define QUILL_ERROR_RATES_H

#include "core/common/random_source.h"

namespace quill {

// Out-of-bag error of one tree: misclassified out-of-bag samples over all of
// them, each counted with its true class's weight when classWeight is given,
// else with 1. Added to *errorRate before the division.
void outOfBagError(int count, const int *classLabel, const int *treeClass, const int *inBag,
                   const double *classWeight, double *errorRate);

// The same error from 0, over the out-of-bag samples listed (0-based, in
// ascending order): the very sums of outOfBagError(), without passing over
// the samples in the bag.
double listedOutOfBagError(const int *listed, int listedCount, const int *classLabel,
                           const int *treeClass, const double *classWeight);

// The class that one sample's votes choose: every class's share of the votes,
// divided by its divisor, compared in class order; a uniform number is drawn
// for every class whose score reaches the best so far.
template <class Vote>
void chooseForestClass(const Vote *votes, int classCount, int treeNumber,
                       const double *voteDivisor, int *forestClass, RandomSource &random)
{
    double best = 0.0;
    for (int j = 1; j <= classCount; j++) {
        double score = (static_cast<double>(votes[j - 1]) / treeNumber) / voteDivisor[j - 1];
        if (score > best) {
            *forestClass = j;
            best = score;
        }
        if (score == best && random.uniform() > 0.5)
            *forestClass = j;
    }
}

// The forest's error after the choice: misclassified over all samples,
// weighted by true class when useClassWeight is 1 (any other setting asks
// for the plain rate). onEntry is added to the numerator.
double forestError(int count, const int *classLabel, const int *forestClass,
                   int useClassWeight, const double *classWeight, double onEntry);

// The forest of the first treeNumber trees: adds the newest tree's vote of
// every sample, chooses every sample's class from all votes so far, sample
// by sample, and returns the error of that choice with onEntry added to its
// numerator. rows[i] is sample i's row of classCount votes.
struct ForestVotes {
    int count, classCount;
    const int *classLabel;
    int *forestClass;
    const double *voteDivisor;
    int useClassWeight;
    const double *classWeight;
};

template <class Rows>
double addTreeVotes(const ForestVotes &forest, const Rows &rows, const int *treeClass,
                    int treeNumber, double onEntry, RandomSource &random)
{
    for (int i = 0; i < forest.count; i++)
        rows[i][treeClass[i] - 1] += 1;
    for (int i = 0; i < forest.count; i++)
        chooseForestClass(rows[i], forest.classCount, treeNumber, forest.voteDivisor,
                          forest.forestClass + i, random);
    return forestError(forest.count, forest.classLabel, forest.forestClass,
                       forest.useClassWeight, forest.classWeight, onEntry);
}

// Rows of a flat vote matrix, count rows of classCount entries.
template <class Vote>
struct FlatRows {
    Vote *votes;
    int classCount;
    Vote *operator[](int i) const { return votes + static_cast<long>(i) * classCount; }
};

} // namespace quill

#endif
