/*
 * Runs one split search over the row-major order for C callers: it packs the pointer arguments
 * into a layout and a node, passes them with omega to searchBestSplit, and unpacks the returned
 * split into separate outputs.
 */
#include "quill.h"
#include "core/tree/sorted_layouts.h"
#include "core/tree/split_search.h"
#include "faces/common/r_random.h"

// noSplit is 0 when the search reports a split and -1 when it does not. Read it first, because
// bestVar and bestSplit may still hold values from an earlier call.
extern "C" void findbestsplit(int *sortOrder, int *valueRank, int *classLabel,
                              int *varCount, int *classCount, int *firstPos, int *lastPos,
                              double *classTotal, int *bestVar, double *splitDecrease,
                              int *bestSplit, int *noSplit, int *varsPerTree,
                              double *sampleWeight, double *classTotalRight,
                              double *classTotalLeft, int *omega)
{
    // The search only reads the layout, so it needs no scratch.
    quill::RowMajorLayout layout = {sortOrder, valueRank, *varCount, 0, nullptr};
    quill::SplitNode node = {classLabel, sampleWeight, *classCount, *firstPos, *lastPos,
                             classTotal};
    quill::RandomSource random = quill::rUniformSource();
    quill::BestSplit split = quill::searchBestSplit(layout, node, omega, *varsPerTree,
                                                    classTotalLeft, classTotalRight, random);
    // The caller's bestVar and bestSplit change only when a cut was taken.
    if (split.variable != 0) {
        *bestVar = split.variable;
        *bestSplit = split.position;
    }
    *splitDecrease = split.decrease;
    *noSplit = split.found ? 0 : -1;
}
