#ifndef QUILL_TREE_WORK_H
#define QUILL_TREE_WORK_H

#include "core/common/arena.h"
#include "core/common/failure.h"
#include "core/tree/tree_builder.h"
#include "core/tree/tree_predict.h"

namespace quill {

// Everything one tree works in: its bootstrap sample, the grower's
// bookkeeping, its split samples and its predictions. Reused tree after tree.
struct TreeWork {
    int *bootstrapDraws;  // the samples drawn, in draw order
    int *bagCount;        // draws of every sample
    int *inBag;           // drawn at least once
    double *sampleWeight; // the draw weight of its class per draw
    GrowthWork growth;    // growth.classTotal: the bag's class populations
    int *splitLow, *splitHigh;
    int *splitVarFlag;    // per variable
    double *giniDecrease; // per variable: the split gains of the trees grown here
    int *treeClass, *terminalNode;
    int *outOfBagSamples; // the samples out of the bag, listed for classifying
    NodeStep *nodeSteps; // nodeCapacity: the tree laid out for classifying
    int *varList;
    int ownNodesInUse; // see TreeRecord::nodesInUse: the grower's own record
};

// What an attempt at a tree gives: its node count, or the failure that
// ended the attempts.
struct GrownTree {
    int nodeCount;
    Failure failure;
};

// The record tree t of treeCount is grown in: its own slice of the kept
// arrays when every tree is kept, the kept arrays for the last tree, else
// the grower's own arrays (the kept arrays themselves when one grower grows
// every tree in turn); with the work space's split samples. The own arrays
// must be zero when the work space is made.
TreeRecord recordOfTree(const NodeArrays &kept, const NodeArrays &own, bool keepAllTrees, int t,
                        int treeCount, TreeWork &work);

// Clears a record's nodes, and the work space's node samples, before an
// attempt at a tree.
void clearForAttempt(const TreeRecord &tree, TreeWork &work, int sampleCount);

TreeWork makeTreeWork(int varCount, int sampleCount, int classCount, int nodeCapacity,
                      int varsPerTree, Arena &arena);

} // namespace quill

#endif
