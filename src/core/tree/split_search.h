#ifndef QUILL_SPLIT_SEARCH_H
#define QUILL_SPLIT_SEARCH_H

#include "core/common/random_source.h"

namespace quill {

// Both sides of an admissible cut weigh more than this.
const double MIN_SIDE_WEIGHT = 1e-05;

// What the search needs to know about one node: its positions in the
// working order and the weighted class populations of its samples.
struct SplitNode {
    const int *classLabel;     // 1-based class of every sample
    const double *sampleWeight; // weight of every sample
    int classCount;
    int firstPos, lastPos;      // 1-based, inclusive
    const double *classTotal;   // the node's class populations
};

// What the search of a node answers: the cut taken last among the best
// (variable 0 when none was ever taken), its decrease of the weighted Gini
// criterion over the node's, and whether the cut is admissible.
struct BestSplit {
    int variable; // 1-based
    int position; // last position of the left part
    double decrease;
    bool found;
};

// The best split found so far, by its criterion.
struct SplitChoice {
    int variable, position;
    double best;
};

// Walks one column of the node, moving one sample at a time from the right
// side to the left and keeping the weighted sums of squares up to date, and
// offers every admissible cut to the choice. Ties are settled with one
// uniform number for every cut equal to the best as it stands, including a
// cut that has just become the best.
template <class Column>
inline void scanColumn(const Column &column, int variable, const SplitNode &node,
                       double nodeSquares, double nodeWeight, double *classTotalLeft,
                       double *classTotalRight, SplitChoice &choice, RandomSource &random)
{
    // Locals, so that the stores into the class sums cannot be taken to
    // change them: the walk then keeps them in registers.
    const double *sampleWeight = node.sampleWeight;
    const int *classLabel = node.classLabel;
    double best = choice.best;
    for (int c = 0; c < node.classCount; c++) {
        classTotalLeft[c] = 0.0;
        classTotalRight[c] = node.classTotal[c];
    }
    double leftSquares = 0.0, leftWeight = 0.0;
    double rightSquares = nodeSquares, rightWeight = nodeWeight;
    for (int k = node.firstPos, last = node.lastPos; k < last; k++) {
        int sample = column.sample(k);
        double w = sampleWeight[sample - 1];
        int c = classLabel[sample - 1] - 1;
        double left = classTotalLeft[c];
        double right = classTotalRight[c];
        leftSquares = leftSquares + w * (left + left + w);
        rightSquares = rightSquares + w * (w - 2 * right);
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        classTotalLeft[c] = left + w;
        classTotalRight[c] = right - w;
        // Equal neighbours are never separated; a NaN weight admits nothing.
        if (!(column.rank(k) < column.rank(k + 1)))
            continue;
        if (!(rightWeight > MIN_SIDE_WEIGHT && leftWeight > MIN_SIDE_WEIGHT))
            continue;
        double criterion = leftSquares / leftWeight + rightSquares / rightWeight;
        if (criterion > best) {
            choice.position = k;
            choice.variable = variable + 1;
            best = criterion;
        }
        if (criterion == best && random.uniform() > 0.5) {
            choice.position = k;
            choice.variable = variable + 1;
            best = criterion;
        }
    }
    choice.best = best;
}

// The best weighted-Gini split of a node over the variables of varList, in
// varList's order (a repeated entry is searched again).
template <class Layout>
BestSplit searchBestSplit(const Layout &layout, const SplitNode &node, const int *varList,
                          int varsPerTree, double *classTotalLeft, double *classTotalRight,
                          RandomSource &random)
{
    double nodeSquares = 0.0, nodeWeight = 0.0;
    for (int c = 0; c < node.classCount; c++) {
        nodeSquares += node.classTotal[c] * node.classTotal[c];
        nodeWeight += node.classTotal[c];
    }
    SplitChoice choice = {0, 0, -1e25};
    for (int e = 0; e < varsPerTree; e++) {
        int variable = varList[e];
        scanColumn(layout.column(variable), variable, node, nodeSquares, nodeWeight,
                   classTotalLeft, classTotalRight, choice, random);
    }
    return BestSplit{choice.variable, choice.position, choice.best - nodeSquares / nodeWeight,
                     !(choice.best < -1e10)};
}

} // namespace quill

#endif
