#ifndef QUILL_TREE_WORK_H
#define QUILL_TREE_WORK_H

#include "core/common/arena.h"
#include "core/tree/tree_builder.h"
#include "core/tree/tree_predict.h"

namespace quill {

// Everything one tree works in: its bootstrap sample, the grower's
// bookkeeping, its split samples and its predictions. Reused tree after tree.
struct TreeWork {
    int *bagCount;        // draws of every sample
    int *inBag;           // drawn at least once
    double *sampleWeight; // class frequency per draw
    GrowthWork growth;    // growth.classTotal: the bag's class populations
    int *splitLow, *splitHigh;
    int *splitVarFlag;    // per variable
    double *giniDecrease; // per variable: the split gains of the trees grown here
    int *treeClass, *terminalNode;
    NodeStep *nodeSteps; // nodeCapacity: the tree laid out for classifying
    int *omega;
};

TreeWork makeTreeWork(int varCount, int sampleCount, int classCount, int nodeCapacity,
                      int varsPerTree, Arena &arena);

} // namespace quill

#endif
