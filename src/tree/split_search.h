#ifndef QUILL_SPLIT_SEARCH_H
#define QUILL_SPLIT_SEARCH_H

#include <R_ext/Random.h>

namespace quill {

// What the search needs to know about one node: its positions in the
// working order and the weighted class populations of its samples.
struct SplitNode {
    const int *classLabel;     // 1-based class of every sample
    const double *sampleWeight; // weight of every sample
    int classCount;
    int firstPos, lastPos;      // 1-based, inclusive
    const double *classTotal;   // the node's class populations
};

// The best split found so far. bestVar and bestSplit point at the caller's
// results, which are written only when a split is taken.
struct SplitChoice {
    int *bestVar;   // 1-based
    int *bestSplit; // last position of the left part
    double best;
};

// The per-class weight sums on either side of the cut. Any class count
// keeps them in the caller's arrays; two classes keep them in registers and
// pick the side's class without a branch, since the classes of neighbouring
// samples are as good as random. Both end with the arrays holding the sums.
struct ArraySums {
    double *left, *right;
    int classCount;
    void reset(const double *total)
    {
        for (int c = 0; c < classCount; c++) {
            left[c] = 0.0;
            right[c] = total[c];
        }
    }
    void move(int c, double w, double &leftBefore, double &rightBefore)
    {
        leftBefore = left[c];
        rightBefore = right[c];
        left[c] = leftBefore + w;
        right[c] = rightBefore - w;
    }
    void store() {}
};

struct TwoClassSums {
    double *left, *right;
    double left0, left1, right0, right1;
    void reset(const double *total)
    {
        left0 = left1 = 0.0;
        right0 = total[0];
        right1 = total[1];
    }
    void move(int c, double w, double &leftBefore, double &rightBefore)
    {
        leftBefore = c ? left1 : left0;
        rightBefore = c ? right1 : right0;
        double leftAfter = leftBefore + w, rightAfter = rightBefore - w;
        left0 = c ? left0 : leftAfter;
        left1 = c ? leftAfter : left1;
        right0 = c ? right0 : rightAfter;
        right1 = c ? rightAfter : right1;
    }
    void store()
    {
        left[0] = left0;
        left[1] = left1;
        right[0] = right0;
        right[1] = right1;
    }
};

// Walks one column of the node, moving one sample at a time from the right
// side to the left and keeping the weighted sums of squares up to date, and
// offers every admissible cut to the choice. Ties are settled with one
// uniform number for every cut equal to the best as it stands, including a
// cut that has just become the best.
template <class Column, class Sums>
inline void scanColumn(const Column &column, int variable, const SplitNode &node,
                       double nodeSquares, double nodeWeight, Sums &sums, SplitChoice &choice)
{
    sums.reset(node.classTotal);
    double leftSquares = 0.0, leftWeight = 0.0;
    double rightSquares = nodeSquares, rightWeight = nodeWeight;
    for (int k = node.firstPos; k < node.lastPos; k++) {
        int sample = column.sample(k);
        double w = node.sampleWeight[sample - 1];
        int c = node.classLabel[sample - 1] - 1;
        double left, right;
        sums.move(c, w, left, right);
        leftSquares = leftSquares + w * (left + left + w);
        rightSquares = rightSquares + w * (w - 2 * right);
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        // Equal neighbours are never separated. Both sides must weigh more
        // than 1e-5 (the smaller side decides; a NaN weight admits nothing).
        if (!(column.rank(k) < column.rank(k + 1)))
            continue;
        if (!(rightWeight > 1e-05 && leftWeight > 1e-05))
            continue;
        double criterion = leftSquares / leftWeight + rightSquares / rightWeight;
        if (criterion > choice.best) {
            *choice.bestSplit = k;
            *choice.bestVar = variable + 1;
            choice.best = criterion;
        }
        if (criterion == choice.best && unif_rand() > 0.5) {
            *choice.bestSplit = k;
            *choice.bestVar = variable + 1;
            choice.best = criterion;
        }
    }
    sums.store();
}

template <class Layout, class Sums>
inline void scanColumns(const Layout &layout, const SplitNode &node, const int *omega,
                        int varsPerTree, double nodeSquares, double nodeWeight, Sums &sums,
                        SplitChoice &choice)
{
    for (int e = 0; e < varsPerTree; e++) {
        int variable = omega[e];
        scanColumn(layout.column(variable), variable, node, nodeSquares, nodeWeight, sums,
                   choice);
    }
}

// The best weighted-Gini split of a node over the variables of omega, in
// omega's order (a repeated entry is searched again). Returns false when no
// cut is admissible; splitDecrease is written in every case.
template <class Layout>
bool searchBestSplit(const Layout &layout, const SplitNode &node, const int *omega,
                     int varsPerTree, double *classTotalLeft, double *classTotalRight,
                     int *bestVar, int *bestSplit, double *splitDecrease)
{
    double nodeSquares = 0.0, nodeWeight = 0.0;
    for (int c = 0; c < node.classCount; c++) {
        nodeSquares += node.classTotal[c] * node.classTotal[c];
        nodeWeight += node.classTotal[c];
    }
    SplitChoice choice = {bestVar, bestSplit, -1e25};
    if (node.classCount == 2) {
        TwoClassSums sums = {classTotalLeft, classTotalRight, 0.0, 0.0, 0.0, 0.0};
        scanColumns(layout, node, omega, varsPerTree, nodeSquares, nodeWeight, sums, choice);
    } else {
        ArraySums sums = {classTotalLeft, classTotalRight, node.classCount};
        scanColumns(layout, node, omega, varsPerTree, nodeSquares, nodeWeight, sums, choice);
    }
    *splitDecrease = choice.best - nodeSquares / nodeWeight;
    return !(choice.best < -1e10);
}

} // namespace quill

#endif
