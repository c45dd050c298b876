/*
 * Stops a weighting run with an R error when its record vectors could not exist, or when its
 * samples could never give both a usable bootstrap sample and a split. The checks go from scalar
 * counts to vector lengths, labels and data values, so that each can rely on those before it.
 */
#include <R_ext/Error.h>
#include "procedures/input_checks.h"
#include "procedures/weighting_checks.h"
#include "tree/column_store.h"

namespace quill {

void requireRecordLengths(int sampleCount, const int *options, int treeCount, int nodeCapacity)
{
    // childNode has two entries per node, more than the other tree records, so its length bounds
    // theirs. The product is taken in doubles and cannot wrap: 2 x 2001 x 600000 gives 2401200000,
    // more than the largest int.
    double keptTrees = options[2] != 0 ? treeCount : 1;
    requireVectorLength(2.0 * nodeCapacity * keptTrees,
                        "'childNode' (2 x nodeCapacity x kept trees)");
    if (options[1] != 0)
        requireVectorLength(static_cast<double>(sampleCount) * treeCount,
                            "'treeBagCount' (sampleCount x treeCount)");
}

void requireWeightingInput(const double *x, const ColumnStore *store, int varCount,
                           int sampleCount, const int *classLabel, int classCount,
                           int treeCount, int varsPerTree, int nodeCapacity, int *classSize)
{
    requireCount(varCount, "varCount");
    requireCount(sampleCount, "sampleCount");
    requireCount(treeCount, "treeCount");
    requireAtLeast(varsPerTree, 1, "varsPerTree");
    requireNodeCapacity(nodeCapacity);
    requireVectorLength(static_cast<double>(varCount) * sampleCount,
                        "'x' (varCount x sampleCount)");
    if (varCount < 1)
        Rf_error("there are no variables to learn weights for ('varCount' is 0)");
    if (sampleCount < 2)
        Rf_error("at least 2 samples are needed, so that a bootstrap sample can leave one "
                 "out of bag (got %d)",
                 sampleCount);
    requireLabels(classLabel, sampleCount, classCount, "classLabel");
    if (x)
        requireFiniteData(x, varCount, sampleCount, "x");
    countClasses(classLabel, sampleCount, classCount, classSize);
    for (int k = 0; k < classCount; k++)
        if (classSize[k] == 0)
            Rf_error("class %d has no samples: every class 1..%d must occur in 'classLabel' "
                     "(a single class is not enough)",
                     k + 1, classCount);
    // No class is empty here, so this holds only when the counts are equal: with 3 samples in 3
    // classes, a bag holding every class holds every sample.
    if (sampleCount <= classCount)
        Rf_error("every class has a single sample: a bootstrap sample holding every class "
                 "would leave no sample out of bag");
    // One varying variable is enough. When x is null, store must not be.
    for (int v = 0; v < varCount; v++)
        if (x ? variableVaries(x, varCount, sampleCount, v) : storedVariableVaries(*store, v))
            return;
    Rf_error("every variable is constant over the samples: no tree can split");
}

} // namespace quill
