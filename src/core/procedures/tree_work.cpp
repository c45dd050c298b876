/*
 * Hands out one tree's working arrays from an arena, picks the node arrays that tree is recorded
 * in, and resets them before an attempt. The record's nodesInUse pointer ties the steps together.
 * With it, clearForAttempt wipes only the leading nodes that the count covers; without it, the
 * whole slice is wiped.
 */
#include "core/common/fill.h"
#include "core/procedures/tree_work.h"

namespace quill {

TreeWork makeTreeWork(int varCount, int sampleCount, int classCount, int nodeCapacity,
                      int varsPerTree, Arena &arena)
{
    // The sizes are held as long so that K * M below is not multiplied in int.
    const long K = classCount, M = nodeCapacity, n = sampleCount;
    TreeWork work;
    work.bootstrapDraws = arena.array<int>(n);
    work.bagCount = arena.array<int>(n);
    work.inBag = arena.array<int>(n);
    work.sampleWeight = arena.array<double>(n);
    work.growth.nodeFirstPos = arena.array<int>(M);
    work.growth.nodeSpan = arena.array<int>(M);
    work.growth.nodeClassTotal = arena.array<double>(K * M);
    work.growth.classTotal = arena.array<double>(K);
    work.growth.classTotalLeft = arena.array<double>(K);
    work.growth.classTotalRight = arena.array<double>(K);
    work.growth.goesLeft = arena.array<int>(n);
    work.growth.nodeSamples = arena.array<int>(n);
    work.growth.classTotalMissing = arena.array<double>(K);
    work.splitLow = arena.array<int>(M);
    work.splitHigh = arena.array<int>(M);
    work.splitVarFlag = arena.array<int>(varCount);
    work.giniDecrease = arena.array<double>(varCount);
    work.treeClass = arena.array<int>(n);
    work.terminalNode = arena.array<int>(n);
    work.outOfBagSamples = arena.array<int>(n);
    work.nodeSteps = arena.array<NodeStep>(M);
    work.varList = arena.array<int>(varsPerTree);
    // No nodes are in use yet, which fits own arrays that start out zero.
    work.ownNodesInUse = 0;
    return work;
}

TreeRecord recordOfTree(const NodeArrays &kept, const NodeArrays &own, bool keepAllTrees, int t,
                        int treeCount, TreeWork &work)
{
    // With keepAllTrees false and treeCount 500, trees 0 to 498 use the own arrays and tree 499
    // goes to the kept ones.
    if (!keepAllTrees && t != treeCount - 1)
        return TreeRecord{own, work.splitLow, work.splitHigh, &work.ownNodesInUse};
    // The cast comes before the product, so the offset is formed in long: tree 3 with a capacity
    // of 1000 starts at node 3000.
    NodeArrays nodes = keepAllTrees ? kept.at(static_cast<long>(t) * kept.capacity) : kept;
    return TreeRecord{nodes, work.splitLow, work.splitHigh, nullptr};
}

void clearForAttempt(const TreeRecord &tree, TreeWork &work, int sampleCount)
{
    if (tree.nodesInUse)
        tree.nodes.clearFirst(*tree.nodesInUse);
    else
        tree.nodes.clear();
    clearArray(work.growth.nodeSamples, sampleCount);
}

} // namespace quill
