#ifndef QUILL_SPLIT_SEARCH_H
#define QUILL_SPLIT_SEARCH_H

#include "core/common/random_source.h"
#include "core/tree/column_scan.h"
#include "core/tree/missing_scan.h"
#include "core/tree/split_node.h"

namespace quill {

// The best weighted-Gini split of a node over the variables of varList, in
// varList's order (a repeated entry is searched again). A column whose node
// samples all hold a value is scanned as it always was; one where some miss
// it (the layout lists them after the present ones) sends them to the
// better side of each cut.
template <class Layout>
BestSplit searchBestSplit(const Layout &layout, const SplitNode &node, const int *varList,
                          int varsPerTree, double *classTotalLeft, double *classTotalRight,
                          RandomSource &random)
{
    double nodeSquares = 0.0, nodeWeight = 0.0;
    for (int c = 0; c < node.classCount; c++) {
        nodeSquares += node.classTotal[c] * node.classTotal[c];
        nodeWeight += node.classTotal[c];
    }
    SplitChoice choice = {0, 0, -1e25, MISSING_UNDECIDED};
    for (int e = 0; e < varsPerTree; e++) {
        const int variable = varList[e];
        const int missing = layout.missingCount(variable, node.firstPos, node.lastPos);
        if (missing == 0) {
            // A cut taken here sends no missing sample anywhere yet; one it
            // leaves in place keeps its side (the same variable misses the
            // same samples wherever it is searched).
            const int heldVariable = choice.variable, heldPosition = choice.position;
            scanColumn(layout.column(variable), variable, node, nodeSquares, nodeWeight,
                       classTotalLeft, classTotalRight, choice, random);
            if (choice.variable != heldVariable || choice.position != heldPosition)
                choice.missingSide = MISSING_UNDECIDED;
            continue;
        }
        const int presentEnd = node.lastPos - missing;
        sumMissing(layout.column(variable), node, presentEnd + 1, node.missingTotal);
        scanColumnWithMissing(layout.column(variable), variable, node, presentEnd,
                              node.missingTotal, classTotalLeft, classTotalRight, choice,
                              random);
    }
    return BestSplit{choice.variable, choice.position, choice.best - nodeSquares / nodeWeight,
                     !(choice.best < -1e10), choice.missingSide};
}

} // namespace quill

#endif
