#include <R_ext/Memory.h>
#include "procedures/tree_strategies.h"
#include "tree/presort.h"

namespace quill {

PackedTrees makePackedTrees(const double *x, int varCount, int sampleCount, int varsPerTree,
                            bool checkInterrupts)
{
    long cells = static_cast<long>(varCount) * sampleCount;
    int *masterOrder = reinterpret_cast<int *>(R_alloc(cells > 0 ? cells : 1, sizeof(int)));
    int *masterRank = reinterpret_cast<int *>(R_alloc(cells > 0 ? cells : 1, sizeof(int)));
    long n = sampleCount > 0 ? sampleCount : 1;
    double *block = reinterpret_cast<double *>(R_alloc(n * PRESORT_BLOCK, sizeof(double)));
    double *values = reinterpret_cast<double *>(R_alloc(n, sizeof(double)));
    int *indices = reinterpret_cast<int *>(R_alloc(n, sizeof(int)));
    presortColumnMajor(x, varCount, sampleCount, masterOrder, masterRank, block, values,
                       indices, checkInterrupts);
    int columns = varsPerTree < varCount ? varsPerTree : varCount;
    if (columns < 1)
        columns = 1;
    PackedTrees trees;
    trees.masterOrder = masterOrder;
    trees.masterRank = masterRank;
    trees.sampleCount = sampleCount;
    long length = sampleCount > 0 ? sampleCount : 1;
    trees.layout.entries = reinterpret_cast<SortedEntry *>(
        S_alloc(length * columns, sizeof(SortedEntry)));
    trees.layout.scratch = reinterpret_cast<SortedEntry *>(S_alloc(length, sizeof(SortedEntry)));
    trees.layout.columnLength = sampleCount;
    trees.layout.columnOf = reinterpret_cast<int *>(S_alloc(varCount > 0 ? varCount : 1, sizeof(int)));
    trees.layout.keptVars = reinterpret_cast<int *>(S_alloc(columns, sizeof(int)));
    trees.layout.keptCount = 0;
    for (int v = 0; v < varCount; v++)
        trees.layout.columnOf[v] = -1;
    return trees;
}

} // namespace quill
