#ifndef QUILL_COLUMN_SCAN_H
#define QUILL_COLUMN_SCAN_H

#include "core/common/random_source.h"
#include "core/tree/split_node.h"

namespace quill {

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

} // namespace quill

#endif
