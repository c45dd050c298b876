#ifndef QUILL_NODE_ARRAYS_H
#define QUILL_NODE_ARRAYS_H

#include "core/common/arena.h"
#include "core/common/fill.h"

namespace quill {

// Node states of a tree's record.
enum NodeState { NODE_FREE = 0, NODE_INTERNAL = 1, NODE_WAITING = 2, NODE_TERMINAL = -1 };

// The nodes of one tree, or of a forest's trees laid end to end, one entry
// per node (node k at index k - 1): what the grower writes, the thresholds
// write and prediction reads. capacity is the nodes of one tree.
struct NodeArrays {
    int *nodeState;
    int *splitVar;  // 1-based
    int *childNode; // two per node, left first
    int *terminalClass;
    double *splitValue;
    int capacity;
    // Per internal node: 1 when a sample that misses the split variable goes
    // to the left child, 0 when it goes right. Null in the records of the
    // exported routines, whose data has no missing cells.
    int *missingLeft = nullptr;

    // The tree whose first node is node base + 1 of the arrays.
    NodeArrays at(long base) const
    {
        return NodeArrays{nodeState + base,     splitVar + base,   childNode + 2 * base,
                          terminalClass + base, splitValue + base, capacity,
                          missingLeft ? missingLeft + base : nullptr};
    }
    void clear() const { clearFirst(capacity); }
    // Zeroes the first count nodes (at most all of them).
    void clearFirst(long count) const
    {
        if (count > capacity)
            count = capacity;
        clearArray(nodeState, count);
        clearArray(splitVar, count);
        clearArray(childNode, 2 * count);
        clearArray(terminalClass, count);
        clearArray(splitValue, count);
        if (missingLeft)
            clearArray(missingLeft, count);
    }
};

// Arrays for treeCount trees of capacity nodes each.
inline NodeArrays allocateNodeArrays(int capacity, long treeCount, Arena &arena)
{
    const long slots = capacity * treeCount;
    return NodeArrays{arena.array<int>(slots),    arena.array<int>(slots),
                      arena.array<int>(2 * slots), arena.array<int>(slots),
                      arena.array<double>(slots), capacity,
                      arena.array<int>(slots)};
}

} // namespace quill

#endif
