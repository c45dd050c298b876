/*
 * Sets up the work space of the packed trees and grows each tree on the columns of its own list. A
 * drawn list is packed anew for every tree, whereas a fixed list is packed by the first tree and
 * restored from a saved copy for the later ones.
 */
#include <cstring>
#include "core/procedures/tree_strategies.h"

namespace quill {

namespace {

// Covers the kept columns, not the allocated ones: 3 kept columns of 100 samples make 300 entries.
// The cast comes first so that the product is not formed in int.
std::size_t packedBytes(const PackedLayout &layout)
{
    return static_cast<std::size_t>(layout.keptCount) * layout.columnLength *
           sizeof(SortedEntry);
}

} // namespace

// Provides room only; the sampler must be prepared with weights before a list is drawn from it.
VariableSampler makeSampler(int varCount, Arena &arena)
{
    VariableSampler sampler;
    sampler.cumWeights = arena.array<double>(varCount);
    sampler.varOrder = arena.array<int>(varCount);
    sampler.varCount = varCount;
    sampler.nonDecreasing = true;
    sampler.scale = 1.0;
    return sampler;
}

PackedTrees makePackedTrees(ColumnStore &store, const VariableSampler *sampler, int varsPerTree,
                            bool fixedList, Arena &arena)
{
    const int varCount = store.varCount, sampleCount = store.sampleCount;
    // Repeated variables share a column, so a list of 10 over 4 variables needs 4.
    int columns = varsPerTree < varCount ? varsPerTree : varCount;
    if (columns < 1)
        columns = 1;
    const long length = sampleCount > 0 ? sampleCount : 1;
    PackedTrees trees;
    trees.store = &store;
    trees.presortWork = makePresortWork(sampleCount, arena);
    trees.sampler = sampler;
    trees.layout.entries = arena.array<SortedEntry>(length * columns);
    trees.layout.scratch = arena.array<SortedEntry>(length);
    trees.layout.columnLength = sampleCount;
    trees.layout.columnOf = arena.array<int>(varCount);
    trees.layout.keptVars = arena.array<int>(columns);
    trees.layout.keptCount = 0;
    for (int v = 0; v < varCount; v++)
        trees.layout.columnOf[v] = -1; // no column kept yet
    trees.listDrawn = false;
    trees.pristine = fixedList ? arena.array<SortedEntry>(length * columns) : nullptr;
    trees.pristineReady = false;
    return trees;
}

int PackedTrees::grow(const int *inBag, const GrowthInput &in, const TreeRecord &tree,
                      GrowthWork &work, double *giniDecrease, int *splitVarFlag,
                      RandomSource &random)
{
    // Every caller clears the record for the attempt, and the work space is
    // the procedure's own.
    GrowthInput bag = in;
    bag.freshRecord = true;
    // Growing works on layout.entries itself, hence the fresh copy for each tree. The column
    // mapping still fits because this path never releases its columns.
    if (pristine && pristineReady) {
        std::memcpy(layout.entries, pristine, packedBytes(layout));
        bag.inBagCount = store->sampleCount;
        return noteNodesInUse(tree, growTree(layout, bag, tree, work, giniDecrease,
                                             splitVarFlag, random));
    }
    keepColumns(layout, in.varList, in.varsPerTree);
    for (int j = 0; j < layout.keptCount; j++) {
        prefetchColumn(*store, layout.keptVars[j]);
        ensureSorted(*store, layout.keptVars[j], presortWork);
    }
    // Packing reads the sorted orders, so every kept column is sorted beforehand.
    bag.inBagCount = packInBagColumns(layout, *store, inBag);
    if (pristine) {
        // Saved before growTree gets to work on the entries.
        std::memcpy(pristine, layout.entries, packedBytes(layout));
        pristineReady = true;
        return noteNodesInUse(tree, growTree(layout, bag, tree, work, giniDecrease,
                                             splitVarFlag, random));
    }
    int nodeCount = growTree(layout, bag, tree, work, giniDecrease, splitVarFlag, random);
    // The next tree may have another list, so these columns are given up once the tree is grown.
    releaseColumns(layout);
    return noteNodesInUse(tree, nodeCount);
}

} // namespace quill
