#ifndef QUILL_TREE_PREDICT_H
#define QUILL_TREE_PREDICT_H

#include <cstddef>
#include "core/common/data_matrix.h"
#include "core/tree/node_arrays.h"

namespace quill {

// Drops sample s of data down the tree and returns the 1-based terminal node
// reached. A value at most the threshold goes left; anything else goes
// right, NaN included unless the record sends a node's missing cells left.
inline int terminalNodeOf(const DataMatrix &data, int s, const NodeArrays &tree)
{
    const double *sample = data.sampleStart(s);
    int k = 1;
    while (tree.nodeState[k - 1] != NODE_TERMINAL) {
        double value = sample[data.columnOffset(tree.splitVar[k - 1] - 1)];
        const bool left = value != value ? tree.missingLeft && tree.missingLeft[k - 1]
                                         : value <= tree.splitValue[k - 1];
        k = left ? tree.childNode[2 * (k - 1)] : tree.childNode[2 * (k - 1) + 1];
    }
    return k;
}

// The numeric threshold of every internal node among the first nodeCount:
// the midpoint between the values that its two split samples (splitLow,
// the largest sent left, and splitHigh, the smallest sent right) have on
// its split variable, written into tree.splitValue. Other nodes keep their
// entries.
void setThresholds(const DataMatrix &data, const NodeArrays &tree, const int *splitLow,
                   const int *splitHigh, int nodeCount);

// The class and the 1-based terminal node of every sample of data.
void classifySamples(const DataMatrix &data, const NodeArrays &tree, int *treeClass,
                     int *terminalNode);

// One node of a grown tree laid out for classifying many samples: the
// column its split reads, its threshold and its children: left, right, and
// the one a missing value goes to. A leaf is its own child on every side,
// so that a sample that reached it stays there.
struct NodeStep {
    const double *column;
    double threshold;
    int child[3];
    int depth; // steps from the root
};

// classifySamples() for a tree of nodeCount nodes (as grown: every child
// after its parent), through a table of its nodes built first in steps
// (nodeCount entries): one load per level of the descent instead of four.
// The same classes and nodes, for the count samples listed in samples (0-
// based), or for every sample of data when samples is null; the entries of
// samples not classified are left as they are. The descent looks for
// missing values only where the samples may miss a split variable
// (mayMiss); elsewhere it is the one of complete data.
void classifyThroughSteps(const DataMatrix &data, const NodeArrays &tree, int nodeCount,
                          NodeStep *steps, int *treeClass, int *terminalNode,
                          const int *samples, int count, bool mayMiss);

// Whether a split variable of the tree's first nodeCount nodes is one that
// holdsMissing (per variable) flags.
bool splitsOnMissing(const NodeArrays &tree, int nodeCount, const bool *holdsMissing);

} // namespace quill

#endif
