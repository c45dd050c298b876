#include <cmath>
#include "core/tree/tree_predict.h"

namespace quill {

void setThresholds(const DataMatrix &data, const int *splitVar, const int *splitLow,
                   const int *splitHigh, double *splitValue, const int *nodeState,
                   int nodeCount)
{
    for (int k = 0; k < nodeCount; k++) {
        if (nodeState[k] != 1)
            continue;
        int v = splitVar[k] - 1;
        double low = data.at(splitLow[k] - 1, v);
        double high = data.at(splitHigh[k] - 1, v);
        double midpoint = (low + high) * 0.5;
        // Two values near the largest double overflow their sum, and an
        // infinite threshold would send every sample left.
        if (!std::isfinite(midpoint) && std::isfinite(low) && std::isfinite(high))
            midpoint = low * 0.5 + high * 0.5;
        splitValue[k] = midpoint;
    }
}

void classifySamples(const DataMatrix &data, const int *childNode, const int *nodeState,
                     const double *splitValue, const int *splitVar, const int *terminalClass,
                     int *treeClass, int *terminalNode)
{
    for (int s = 0; s < data.sampleCount; s++) {
        int k = terminalNodeOf(data, s, childNode, nodeState, splitValue, splitVar);
        treeClass[s] = terminalClass[k - 1];
        terminalNode[s] = k;
    }
}

void classifyThroughSteps(const DataMatrix &data, const int *childNode, const int *nodeState,
                          const double *splitValue, const int *splitVar,
                          const int *terminalClass, int nodeCount, NodeStep *steps,
                          int *treeClass, int *terminalNode, const int *skip)
{
    for (int k = 0; k < nodeCount; k++) {
        NodeStep &step = steps[k];
        step.leaf = nodeState[k] == -1;
        step.column = step.leaf ? nullptr : data.values + data.columnOffset(splitVar[k] - 1);
        step.threshold = splitValue[k];
        step.left = childNode[2 * k];
        step.right = childNode[2 * k + 1];
    }
    const std::size_t stride = data.sampleStride;
    for (int s = 0; s < data.sampleCount; s++) {
        if (skip && skip[s] != 0)
            continue;
        int k = 1;
        while (!steps[k - 1].leaf) {
            const NodeStep &step = steps[k - 1];
            k = (step.column[static_cast<std::size_t>(s) * stride] <= step.threshold) ? step.left
                                                                                     : step.right;
        }
        treeClass[s] = terminalClass[k - 1];
        terminalNode[s] = k;
    }
}

} // namespace quill
