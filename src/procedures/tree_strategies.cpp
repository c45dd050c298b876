/*
 * Allocates the work space for growing trees on packed, presorted columns, and keeps a copy of
 * those columns for runs where every tree has the same list. PackedTrees::grow saves the copy once
 * the first tree is packed and restores it before each later tree, which then skips the packing.
 */
#include <cstring>
#include <R_ext/Memory.h>
#include "procedures/tree_strategies.h"

namespace quill {

PackedTrees makePackedTrees(ColumnStore &store, int varsPerTree, bool fixedList)
{
    const int varCount = store.varCount, sampleCount = store.sampleCount;
    // A list may repeat variables but only distinct ones get a column, so 500 draws from 20
    // variables need 20 columns.
    int columns = varsPerTree < varCount ? varsPerTree : varCount;
    if (columns < 1)
        columns = 1;
    long length = sampleCount > 0 ? sampleCount : 1;
    PackedTrees trees;
    trees.store = &store;
    trees.layout.entries = reinterpret_cast<SortedEntry *>(
        S_alloc(length * columns, sizeof(SortedEntry)));
    trees.layout.scratch = reinterpret_cast<SortedEntry *>(S_alloc(length, sizeof(SortedEntry)));
    trees.layout.columnLength = sampleCount;
    trees.layout.columnOf =
        reinterpret_cast<int *>(S_alloc(varCount > 0 ? varCount : 1, sizeof(int)));
    trees.layout.keptVars = reinterpret_cast<int *>(S_alloc(columns, sizeof(int)));
    trees.layout.keptCount = 0;
    // S_alloc fills with zeros, which would read as column 0.
    for (int v = 0; v < varCount; v++)
        trees.layout.columnOf[v] = -1; // no column kept yet
    long cells = varCount > 0 ? varCount : 1;
    trees.sampler.cumProba = reinterpret_cast<double *>(S_alloc(cells, sizeof(double)));
    trees.sampler.varOrder = reinterpret_cast<int *>(S_alloc(cells, sizeof(int)));
    trees.sampler.varCount = varCount;
    trees.sampler.nonDecreasing = true;
    trees.listDrawn = false;
    trees.pristine = fixedList ? reinterpret_cast<SortedEntry *>(
                                     S_alloc(length * columns, sizeof(SortedEntry)))
                               : nullptr;
    trees.pristineReady = false;
    return trees;
}

void PackedTrees::savePristine()
{
    std::memcpy(pristine, layout.entries,
                static_cast<size_t>(layout.keptCount) * layout.columnLength * sizeof(SortedEntry));
    pristineReady = true;
}

// Only the entries are copied back: columnOf, keptVars and keptCount still describe the first
// tree's columns, because a fixed list never reaches releaseColumns.
void PackedTrees::restorePristine()
{
    std::memcpy(layout.entries, pristine,
                static_cast<size_t>(layout.keptCount) * layout.columnLength * sizeof(SortedEntry));
}

} // namespace quill
