#ifndef QUILL_TREE_STRATEGIES_H
#define QUILL_TREE_STRATEGIES_H

#include "quill.h"
#include "tree/column_store.h"
#include "tree/sorted_layouts.h"
#include "tree/tree_builder.h"
#include "weights/variable_sampler.h"

namespace quill {

// How a procedure draws a tree's variable list, restricts the presorted
// order to the tree's in-bag samples and grows the tree on it. Both give the
// same trees and draw the same numbers: the split search never reads a
// column outside omega, and the weights do not change within an iteration.
// Lists are drawn into omega[0..count); flags is the per-variable split
// flag vector.

// Every column, as the exported routines lay it out: a block copy of the
// master order, compacted in place, partitioned whole at every split.
struct FullOrderTrees {
    matrix *sortOrder;
    matrix *bagSortOrder;
    const int *valueRank;
    int *moveScratch;
    VariableSampler sampler; // cumProba and varOrder, rebuilt for every list
    void beginIteration(const double *, int *) {}
    void clearFlags(int *flags, const int *, int) { zeroInt(flags, sortOrder->colCount); }
    void drawList(const double *proba, int *omega, int count)
    {
        int varCount = sampler.varCount;
        draw_omega(const_cast<double *>(proba), &varCount, omega, &count, sampler.cumProba,
                   sampler.varOrder);
    }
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
    VariableSampler sampler; // sorted once per iteration
    bool listDrawn;
    // With one list for every tree and every sample in the bag, each tree
    // starts from the same packed columns: they are packed once and copied.
    SortedEntry *pristine; // null unless the list is fixed
    bool pristineReady;
    void beginIteration(const double *proba, int *flags)
    {
        prepareSampler(sampler, proba);
        for (int v = 0; v < sampler.varCount; v++)
            flags[v] = 0;
        listDrawn = false;
    }
    // Only variables of the previous list can carry a flag.
    void clearFlags(int *flags, const int *omega, int count)
    {
        if (listDrawn)
            for (int k = 0; k < count; k++)
                flags[omega[k]] = 0;
    }
    void drawList(const double *, int *omega, int count)
    {
        drawVariables(sampler, omega, count);
        listDrawn = true;
    }
    int grow(const int *inBag, GrowthInput &in, const TreeRecord &tree, GrowthWork &work,
             double *giniDecrease, int *splitVarFlag)
    {
        if (pristine && pristineReady) {
            restorePristine();
            in.inBagCount = store->sampleCount;
            return growTree(layout, in, tree, work, giniDecrease, splitVarFlag);
        }
        keepColumns(layout, in.omega, in.varsPerTree);
        for (int j = 0; j < layout.keptCount; j++)
            ensureSorted(*store, layout.keptVars[j]);
        in.inBagCount = packInBagColumns(layout, store->order, store->values,
                                         store->sampleCount, inBag);
        if (pristine) {
            savePristine();
            return growTree(layout, in, tree, work, giniDecrease, splitVarFlag);
        }
        int nodeCount = growTree(layout, in, tree, work, giniDecrease, splitVarFlag);
        releaseColumns(layout);
        return nodeCount;
    }
    void savePristine();
    void restorePristine();
};

// The work space of a packed layout over the store for lists of up to
// varsPerTree variables, from R's transient memory. fixedList: every tree
// has the same list and every sample in its bag.
PackedTrees makePackedTrees(ColumnStore &store, int varsPerTree, bool fixedList);

} // namespace quill

#endif
