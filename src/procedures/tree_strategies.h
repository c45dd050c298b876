#ifndef QUILL_TREE_STRATEGIES_H
#define QUILL_TREE_STRATEGIES_H

#include "quill.h"
#include "tree/column_store.h"
#include "tree/sorted_layouts.h"
#include "tree/tree_builder.h"

namespace quill {

// How a procedure restricts the presorted order to a tree's in-bag samples
// and grows the tree on it. Both give the same tree and draw the same
// numbers: the split search never reads a column outside omega.

// Every column, as the exported routines lay it out: a block copy of the
// master order, compacted in place, partitioned whole at every split.
struct FullOrderTrees {
    matrix *sortOrder;
    matrix *bagSortOrder;
    const int *valueRank;
    int *moveScratch;
    int grow(const int *inBag, GrowthInput &in, const TreeRecord &tree, GrowthWork &work,
             double *giniDecrease, int *splitVarFlag)
    {
        matrixCopy(bagSortOrder, sortOrder);
        modA(bagSortOrder, &in.inBagCount, work.nodeSamples, const_cast<int *>(inBag));
        RowMajorLayout layout = {bagSortOrder->data, valueRank, sortOrder->colCount,
                                 sortOrder->rowCount, moveScratch};
        return growTree(layout, in, tree, work, giniDecrease, splitVarFlag);
    }
};

// Only the distinct variables of omega, packed column by column: the work
// per tree follows the length of its list, not the number of variables.
struct PackedTrees {
    ColumnStore *store;
    PackedLayout layout;
    int grow(const int *inBag, GrowthInput &in, const TreeRecord &tree, GrowthWork &work,
             double *giniDecrease, int *splitVarFlag)
    {
        keepColumns(layout, in.omega, in.varsPerTree);
        for (int j = 0; j < layout.keptCount; j++)
            ensureSorted(*store, layout.keptVars[j]);
        in.inBagCount = packInBagColumns(layout, store->order, store->rank, store->sampleCount,
                                         inBag);
        int nodeCount = growTree(layout, in, tree, work, giniDecrease, splitVarFlag);
        releaseColumns(layout);
        return nodeCount;
    }
};

// The work space of a packed layout over the store for lists of up to
// varsPerTree variables, from R's transient memory.
PackedTrees makePackedTrees(ColumnStore &store, int varsPerTree);

} // namespace quill

#endif
