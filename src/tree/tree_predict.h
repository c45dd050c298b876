#ifndef QUILL_TREE_PREDICT_H
#define QUILL_TREE_PREDICT_H

#include <cstddef>

namespace quill {

// Drops one sample (its values at `row`, variable v at row[v - 1]) down the
// tree and returns the 1-based terminal node reached. A value at most the
// threshold goes left; anything else, NaN included, goes right.
inline int terminalNodeOf(const double *row, const int *childNode, const int *nodeState,
                          const double *splitValue, const int *splitVar)
{
    int k = 1;
    while (nodeState[k - 1] != -1) {
        double value = row[splitVar[k - 1] - 1];
        k = (value <= splitValue[k - 1]) ? childNode[2 * (k - 1)] : childNode[2 * (k - 1) + 1];
    }
    return k;
}

} // namespace quill

#endif
