#ifndef QUILL_TREE_STRATEGIES_H
#define QUILL_TREE_STRATEGIES_H

#include <cstring>
#include "core/common/arena.h"
#include "core/common/random_source.h"
#include "core/tree/column_store.h"
#include "core/tree/presort.h"
#include "core/tree/sorted_layouts.h"
#include "core/tree/tree_builder.h"
#include "core/tree/tree_predict.h"
#include "core/weights/variable_sampler.h"

namespace quill {

// A tree of nodeCount nodes was grown in the record: its later steps (the
// thresholds) write no further, so that many nodes are in use.
inline int noteNodesInUse(const TreeRecord &tree, int nodeCount)
{
    if (tree.nodesInUse)
        *tree.nodesInUse = nodeCount;
    return nodeCount;
}

// How a procedure draws a tree's variable list, restricts the presorted
// order to the tree's in-bag samples and grows the tree on it. Both give the
// same trees and draw the same numbers: the split search never reads a
// column outside varList, and the weights do not change within an iteration.
// Lists are drawn into varList[0..count); flags is the per-variable split
// flag vector.

// The reference layout of the exported routines (classForest): every
// column of the row-major order, a block copy of the master order compacted
// in place for every tree and partitioned whole at every split, and a list
// drawn as a caller of draw_omega would, re-sorting the weights each time.
// The procedures themselves grow their trees on PackedTrees.
struct FullOrderTrees {
    const int *sortOrder; // the presorted master order, sampleCount rows of varCount
    int *bagSortOrder;
    const int *valueRank;
    int varCount, sampleCount;
    int *moveScratch;
    VariableSampler sampler; // cumWeights and varOrder, rebuilt for every list
    // The exported classForest hands back every sample's class.
    static const bool classifiesInBag = true;
    // Its data has no missing cells.
    bool mayMiss(const NodeArrays &, int) const { return false; }
    void beginIteration(int *) {}
    void clearFlags(int *flags, const int *, int)
    {
        std::memset(flags, 0, static_cast<std::size_t>(varCount) * sizeof(int));
    }
    void drawList(const double *weights, int *varList, int count, RandomSource &random)
    {
        prepareSampler(sampler, weights);
        drawVariables(sampler, varList, count, random);
    }
    int grow(const int *inBag, const GrowthInput &in, const TreeRecord &tree, GrowthWork &work,
             double *giniDecrease, int *splitVarFlag, RandomSource &random)
    {
        std::memcpy(bagSortOrder, sortOrder,
                    static_cast<std::size_t>(varCount) * sampleCount * sizeof(int));
        GrowthInput bag = in;
        bag.inBagCount = compactRowMajorOrder(bagSortOrder, sampleCount, varCount, inBag);
        RowMajorLayout layout = {bagSortOrder, valueRank, varCount, sampleCount, moveScratch};
        return noteNodesInUse(
            tree, growTree(layout, bag, tree, work, giniDecrease, splitVarFlag, random));
    }
};

// Only the distinct variables of varList, packed column by column: the work
// per tree follows the length of its list, not the number of variables.
// Trees grown at once on several threads have one PackedTrees each, over one
// store and one sampler.
struct PackedTrees {
    ColumnStore *store;
    PresortWork presortWork;
    PackedLayout layout;
    const VariableSampler *sampler; // prepared by the iteration
    bool listDrawn;
    // With one list for every tree and every sample in the bag, each tree
    // starts from the same packed columns: they are packed once and copied.
    SortedEntry *pristine; // null unless the list is fixed
    bool pristineReady;
    // Only the out-of-bag samples' classes are read.
    static const bool classifiesInBag = false;
    // Whether a training sample may miss a split variable of the tree (its
    // split variables are all sorted).
    bool mayMiss(const NodeArrays &nodes, int nodeCount) const
    {
        return splitsOnMissing(nodes, nodeCount, store->holdsNaN);
    }
    void beginIteration(int *flags)
    {
        for (int v = 0; v < store->varCount; v++)
            flags[v] = 0;
        listDrawn = false;
    }
    // Only variables of the previous list can carry a flag.
    void clearFlags(int *flags, const int *varList, int count)
    {
        if (listDrawn)
            for (int k = 0; k < count; k++)
                flags[varList[k]] = 0;
    }
    void drawList(const double *, int *varList, int count, RandomSource &random)
    {
        drawVariables(*sampler, varList, count, random);
        listDrawn = true;
    }
    int grow(const int *inBag, const GrowthInput &in, const TreeRecord &tree, GrowthWork &work,
             double *giniDecrease, int *splitVarFlag, RandomSource &random);
};

// The work space of one worker's packed layout over the store for lists of
// up to varsPerTree variables, drawn from the given sampler (null when the
// lists are not drawn by weight). fixedList: every tree has the same list
// and every sample in its bag.
PackedTrees makePackedTrees(ColumnStore &store, const VariableSampler *sampler, int varsPerTree,
                            bool fixedList, Arena &arena);

// A sampler's work space for varCount variables.
VariableSampler makeSampler(int varCount, Arena &arena);

} // namespace quill

#endif
