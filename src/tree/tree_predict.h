#ifndef QUILL_TREE_PREDICT_H
#define QUILL_TREE_PREDICT_H

#include <cstddef>

namespace quill {

// Drops one sample (variable v's value at values[(v - 1) * stride]) down the
// tree and returns the 1-based terminal node reached. A value at most the
// threshold goes left; anything else, NaN included, goes right.
inline int terminalNodeOf(const double *values, std::size_t stride, const int *childNode,
                          const int *nodeState, const double *splitValue, const int *splitVar)
{
    int k = 1;
    while (nodeState[k - 1] != -1) {
        double value = values[static_cast<std::size_t>(splitVar[k - 1] - 1) * stride];
        k = (value <= splitValue[k - 1]) ? childNode[2 * (k - 1)] : childNode[2 * (k - 1) + 1];
    }
    return k;
}

} // namespace quill

#endif
