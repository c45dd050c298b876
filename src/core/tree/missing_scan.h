#ifndef QUILL_MISSING_SCAN_H
#define QUILL_MISSING_SCAN_H

#include "core/common/random_source.h"
#include "core/tree/split_node.h"

namespace quill {

// The class totals of the node's samples at positions firstMissing..lastPos
// of a column (those that miss its variable), summed in position order.
template <class Column>
inline void sumMissing(const Column &column, const SplitNode &node, int firstMissing,
                       double *missingTotal)
{
    for (int c = 0; c < node.classCount; c++)
        missingTotal[c] = 0.0;
    for (int p = firstMissing; p <= node.lastPos; p++) {
        const int s = column.sample(p);
        missingTotal[node.classLabel[s - 1] - 1] += node.sampleWeight[s - 1];
    }
}

// scanColumn() for a column whose node samples after presentEnd miss the
// variable (their class totals in missingTotal). The cuts are those between
// the present samples, admitted as scanColumn admits them by the present
// samples alone; each is scored twice, with the missing samples added to
// its left side and to its right side, and offered with the larger
// criterion (equal: left) and that side. The draws are scanColumn's: one
// per cut that reaches the best, whatever side it sends them.
template <class Column>
inline void scanColumnWithMissing(const Column &column, int variable, const SplitNode &node,
                                  int presentEnd, const double *missingTotal,
                                  double *classTotalLeft, double *classTotalRight,
                                  SplitChoice &choice, RandomSource &random)
{
    const double *sampleWeight = node.sampleWeight;
    const int *classLabel = node.classLabel;
    double best = choice.best;
    // Sums of squared class totals of the present sides, and of each side
    // with the missing samples added.
    double leftSquares = 0.0, rightSquares = 0.0, leftWeight = 0.0, rightWeight = 0.0;
    double leftMissingSquares = 0.0, rightMissingSquares = 0.0, missingWeight = 0.0;
    for (int c = 0; c < node.classCount; c++) {
        const double m = missingTotal[c], r = node.classTotal[c] - m;
        classTotalLeft[c] = 0.0;
        classTotalRight[c] = r;
        rightSquares += r * r;
        rightWeight += r;
        leftMissingSquares += m * m;
        rightMissingSquares += (r + m) * (r + m);
        missingWeight += m;
    }
    for (int k = node.firstPos; k < presentEnd; k++) {
        const int sample = column.sample(k);
        const double w = sampleWeight[sample - 1];
        const int c = classLabel[sample - 1] - 1;
        const double left = classTotalLeft[c], right = classTotalRight[c];
        const double leftMissing = left + missingTotal[c];
        const double rightMissing = right + missingTotal[c];
        leftSquares = leftSquares + w * (left + left + w);
        rightSquares = rightSquares + w * (w - 2 * right);
        leftMissingSquares = leftMissingSquares + w * (leftMissing + leftMissing + w);
        rightMissingSquares = rightMissingSquares + w * (w - 2 * rightMissing);
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        classTotalLeft[c] = left + w;
        classTotalRight[c] = right - w;
        if (!(column.rank(k) < column.rank(k + 1)))
            continue;
        if (!(rightWeight > MIN_SIDE_WEIGHT && leftWeight > MIN_SIDE_WEIGHT))
            continue;
        const double toLeft = leftMissingSquares / (leftWeight + missingWeight) +
                              rightSquares / rightWeight;
        const double toRight = leftSquares / leftWeight +
                               rightMissingSquares / (rightWeight + missingWeight);
        const MissingSide side = toRight > toLeft ? MISSING_RIGHT : MISSING_LEFT;
        const double criterion = side == MISSING_LEFT ? toLeft : toRight;
        if (criterion > best) {
            choice.position = k;
            choice.variable = variable + 1;
            choice.missingSide = side;
            best = criterion;
        }
        if (criterion == best && random.uniform() > 0.5) {
            choice.position = k;
            choice.variable = variable + 1;
            choice.missingSide = side;
            best = criterion;
        }
    }
    choice.best = best;
}

} // namespace quill

#endif
