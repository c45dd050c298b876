#ifndef QUILL_CURVES_RUN_H
#define QUILL_CURVES_RUN_H

#include "core/common/data_matrix.h"
#include "core/tree/node_arrays.h"

namespace quill {

// The settings of the curves run. classCount is the count after
// raising 1 to 2. Lists are drawn from the topVarCount best variables when
// there are more of them than varsPerTree, else every tree takes the
// varsPerTree best.
struct CurvesSettings {
    int varCount, sampleCount, classCount, testCount;
    int treeCount, varsPerTree, topVarCount, nodeCapacity;
    int useClassWeight;
    bool keepAllTrees; // every tree its own slice of the record, else the last
    bool drawnLists() const { return topVarCount > varsPerTree; }
};

struct CurvesData {
    DataMatrix train, test;
    const int *classLabel, *testLabel;
    const double *classPrior;  // weight of a training sample of each class
    const double *voteDivisor; // per class, divides its vote share
    const double *classWeight; // per class, of the class-weighted errors
    bool testMayMiss = false;  // some test cell is missing (the training
                               // data's columns tell of themselves)
};

// What the run writes: the error curves, the forests' votes and classes,
// and the record of the last tree (of every tree with keepAllTrees).
struct CurvesOutputs {
    double *testError, *trainError; // entry k: the forest of the first k + 1 trees
    int *treeNodeCount;
    double *testVotes; // testCount rows of classCount
    int *trainVotes;   // sampleCount rows of classCount
    int *testForestClass, *trainForestClass;
    NodeArrays nodes;
};

} // namespace quill

#endif
