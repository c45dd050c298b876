#include <cmath>
#include "core/tree/tree_predict.h"

namespace quill {

void setThresholds(const DataMatrix &data, const NodeArrays &tree, const int *splitLow,
                   const int *splitHigh, int nodeCount)
{
    for (int k = 0; k < nodeCount; k++) {
        if (tree.nodeState[k] != NODE_INTERNAL)
            continue;
        int v = tree.splitVar[k] - 1;
        double low = data.at(splitLow[k] - 1, v);
        double high = data.at(splitHigh[k] - 1, v);
        double midpoint = (low + high) * 0.5;
        // Two values near the largest double overflow their sum, and an
        // infinite threshold would send every sample left.
        if (!std::isfinite(midpoint) && std::isfinite(low) && std::isfinite(high))
            midpoint = low * 0.5 + high * 0.5;
        tree.splitValue[k] = midpoint;
    }
}

void classifySamples(const DataMatrix &data, const NodeArrays &tree, int *treeClass,
                     int *terminalNode)
{
    for (int s = 0; s < data.sampleCount; s++) {
        int k = terminalNodeOf(data, s, tree);
        treeClass[s] = tree.terminalClass[k - 1];
        terminalNode[s] = k;
    }
}

void classifyThroughSteps(const DataMatrix &data, const NodeArrays &tree, int nodeCount,
                          NodeStep *steps, int *treeClass, int *terminalNode, const int *skip)
{
    const int *terminalClass = tree.terminalClass;
    for (int k = 0; k < nodeCount; k++) {
        NodeStep &step = steps[k];
        step.leaf = tree.nodeState[k] == NODE_TERMINAL;
        step.column =
            step.leaf ? nullptr : data.values + data.columnOffset(tree.splitVar[k] - 1);
        step.threshold = tree.splitValue[k];
        step.left = tree.childNode[2 * k];
        step.right = tree.childNode[2 * k + 1];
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
