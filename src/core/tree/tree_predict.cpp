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

namespace {

// Fills steps and returns the depth of the deepest leaf (or, for a tree not
// laid out as grown, nodeCount, which no path of a tree exceeds).
int layOutSteps(const DataMatrix &data, const NodeArrays &tree, int nodeCount, NodeStep *steps)
{
    const double *anyColumn =
        tree.nodeState[0] == NODE_TERMINAL ? data.values
                                           : data.values + data.columnOffset(tree.splitVar[0] - 1);
    int deepest = 0;
    bool asGrown = true;
    for (int k = 0; k < nodeCount; k++)
        steps[k].depth = 0;
    for (int k = 0; k < nodeCount; k++) {
        NodeStep &step = steps[k];
        if (tree.nodeState[k] == NODE_TERMINAL) {
            step.column = anyColumn;
            step.threshold = 0.0;
            step.child[0] = step.child[1] = step.child[2] = k + 1;
            deepest = step.depth > deepest ? step.depth : deepest;
            continue;
        }
        step.column = data.values + data.columnOffset(tree.splitVar[k] - 1);
        step.threshold = tree.splitValue[k];
        const int left = tree.childNode[2 * k], right = tree.childNode[2 * k + 1];
        step.child[0] = left;
        step.child[1] = right;
        step.child[2] = tree.missingLeft && tree.missingLeft[k] ? left : right;
        if (left <= k + 1 || right <= k + 1 || left > nodeCount || right > nodeCount) {
            asGrown = false;
            continue;
        }
        steps[left - 1].depth = steps[right - 1].depth = step.depth + 1;
    }
    return asGrown ? deepest : nodeCount;
}

// The node after one step of a descent from node k: the comparison picks
// the child by index, so the step has no branch. On complete data NaN
// cannot occur, and would go right.
struct CompleteStep {
    static int from(const NodeStep *steps, int k, std::size_t row)
    {
        const NodeStep &step = steps[k - 1];
        return step.child[!(step.column[row] <= step.threshold)];
    }
};

// A missing value takes the node's third child.
struct MissingStep {
    static int from(const NodeStep *steps, int k, std::size_t row)
    {
        const NodeStep &step = steps[k - 1];
        const double value = step.column[row];
        return step.child[(value > step.threshold) | ((value != value) << 1)];
    }
};

template <class Step>
void descend(const DataMatrix &data, const NodeStep *steps, int depth, const int *terminalClass,
             int *treeClass, int *terminalNode, const int *samples, int count)
{
    const std::size_t stride = data.sampleStride;
    // Every sample takes as many steps as the deepest leaf needs, a leaf
    // stepping to itself: no branch depends on where a sample goes, and
    // the descents of four samples at a time overlap.
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const int s0 = samples ? samples[i] : i, s1 = samples ? samples[i + 1] : i + 1;
        const int s2 = samples ? samples[i + 2] : i + 2, s3 = samples ? samples[i + 3] : i + 3;
        const std::size_t r0 = s0 * stride, r1 = s1 * stride, r2 = s2 * stride, r3 = s3 * stride;
        int k0 = 1, k1 = 1, k2 = 1, k3 = 1;
        for (int level = 0; level < depth; level++) {
            k0 = Step::from(steps, k0, r0);
            k1 = Step::from(steps, k1, r1);
            k2 = Step::from(steps, k2, r2);
            k3 = Step::from(steps, k3, r3);
        }
        treeClass[s0] = terminalClass[k0 - 1];
        treeClass[s1] = terminalClass[k1 - 1];
        treeClass[s2] = terminalClass[k2 - 1];
        treeClass[s3] = terminalClass[k3 - 1];
        terminalNode[s0] = k0;
        terminalNode[s1] = k1;
        terminalNode[s2] = k2;
        terminalNode[s3] = k3;
    }
    for (; i < count; i++) {
        const int s = samples ? samples[i] : i;
        int k = 1;
        for (int level = 0; level < depth; level++)
            k = Step::from(steps, k, static_cast<std::size_t>(s) * stride);
        treeClass[s] = terminalClass[k - 1];
        terminalNode[s] = k;
    }
}

} // namespace

void classifyThroughSteps(const DataMatrix &data, const NodeArrays &tree, int nodeCount,
                          NodeStep *steps, int *treeClass, int *terminalNode,
                          const int *samples, int count, bool mayMiss)
{
    const int depth = layOutSteps(data, tree, nodeCount, steps);
    if (!samples)
        count = data.sampleCount;
    if (mayMiss)
        descend<MissingStep>(data, steps, depth, tree.terminalClass, treeClass, terminalNode,
                             samples, count);
    else
        descend<CompleteStep>(data, steps, depth, tree.terminalClass, treeClass, terminalNode,
                              samples, count);
}

bool splitsOnMissing(const NodeArrays &tree, int nodeCount, const bool *holdsMissing)
{
    for (int k = 0; k < nodeCount; k++)
        if (tree.nodeState[k] == NODE_INTERNAL && holdsMissing[tree.splitVar[k] - 1])
            return true;
    return false;
}

} // namespace quill
