#ifndef QUILL_TREE_BUILDER_H
#define QUILL_TREE_BUILDER_H

#include "core/common/random_source.h"
#include "core/tree/split_search.h"

namespace quill {

// Node states of the tree record.
enum NodeState { NODE_FREE = 0, NODE_INTERNAL = 1, NODE_WAITING = 2, NODE_TERMINAL = -1 };

// The grown tree, one entry per node (node k at index k - 1).
struct TreeRecord {
    int *childNode; // two per node, left first
    int *nodeState;
    int *splitVar; // 1-based
    int *splitLow;
    int *splitHigh;
    int *terminalClass;
    int nodeCapacity;
};

// Per-node bookkeeping of the grower, reset for every tree.
struct GrowthWork {
    int *nodeFirstPos;
    int *nodeSpan;
    double *nodeClassTotal; // classCount per node
    double *classTotal;     // on entry the root's populations
    double *classTotalLeft;
    double *classTotalRight;
    int *goesLeft;    // by sample, shifted to 0
    int *nodeSamples; // by position, shifted to 0
};

struct GrowthInput {
    const int *classLabel;
    const double *sampleWeight;
    int classCount;
    int minNodeSize;
    int inBagCount;
    const int *omega;
    int varsPerTree;
};

void chooseTerminalClasses(const TreeRecord &tree, const double *nodeClassTotal,
                           int classCount, int nodeCount, RandomSource &random);

namespace detail {

inline void zeroNodes(const TreeRecord &tree, GrowthWork &work, int classCount)
{
    for (int k = 0; k < tree.nodeCapacity; k++) {
        tree.nodeState[k] = NODE_FREE;
        work.nodeFirstPos[k] = 0;
        work.nodeSpan[k] = 0;
    }
    long cells = static_cast<long>(tree.nodeCapacity) * classCount;
    for (long i = 0; i < cells; i++)
        work.nodeClassTotal[i] = 0.0;
}

// Sums the children's class populations over their positions and decides
// which of them can never be split: too small, or one class holds it all.
inline void settleChildren(const TreeRecord &tree, GrowthWork &work, const GrowthInput &in,
                           int left, int firstPos, int leftEnd, int lastPos)
{
    const int K = in.classCount;
    double *leftTotal = work.nodeClassTotal + static_cast<long>(left - 1) * K;
    double *rightTotal = leftTotal + K;
    for (int p = firstPos; p <= leftEnd; p++) {
        int s = work.nodeSamples[p - 1];
        leftTotal[in.classLabel[s - 1] - 1] += in.sampleWeight[s - 1];
    }
    for (int p = leftEnd + 1; p <= lastPos; p++) {
        int s = work.nodeSamples[p - 1];
        rightTotal[in.classLabel[s - 1] - 1] += in.sampleWeight[s - 1];
    }
    for (int child = left; child <= left + 1; child++) {
        tree.nodeState[child - 1] = NODE_WAITING;
        if (work.nodeSpan[child - 1] <= in.minNodeSize)
            tree.nodeState[child - 1] = NODE_TERMINAL;
        const double *total = work.nodeClassTotal + static_cast<long>(child - 1) * K;
        double sum = 0.0;
        for (int c = 0; c < K; c++)
            sum += total[c];
        for (int c = 0; c < K; c++)
            if (total[c] == sum)
                tree.nodeState[child - 1] = NODE_TERMINAL;
    }
}

} // namespace detail

// Grows one tree on positions 1..inBagCount of the layout, splitting nodes in
// the order they were created, and returns its node count. No node beyond
// nodeCapacity is ever written: growth stops once fewer than two free slots
// remain, and with fewer than three slots the root stays a leaf.
template <class Layout>
int growTree(const Layout &layout, const GrowthInput &in, const TreeRecord &tree,
             GrowthWork &work, double *giniDecrease, int *splitVarFlag, RandomSource &random)
{
    const int K = in.classCount;
    const int capacity = tree.nodeCapacity;
    if (capacity < 1)
        return 0;
    detail::zeroNodes(tree, work, K);
    for (int c = 0; c < K; c++)
        work.nodeClassTotal[c] = work.classTotal[c];
    work.nodeFirstPos[0] = 1;
    work.nodeSpan[0] = in.inBagCount;
    tree.nodeState[0] = NODE_WAITING;
    int created = 1;
    if (capacity >= 3) {
        for (int k = 1; k <= capacity && k <= created; k++) {
            if (tree.nodeState[k - 1] != NODE_WAITING)
                continue;
            int firstPos = work.nodeFirstPos[k - 1];
            int lastPos = firstPos + work.nodeSpan[k - 1] - 1;
            const double *population = work.nodeClassTotal + static_cast<long>(k - 1) * K;
            for (int c = 0; c < K; c++)
                work.classTotal[c] = population[c];
            SplitNode node = {in.classLabel, in.sampleWeight, K, firstPos, lastPos,
                              work.classTotal};
            int bestVar = 0, bestSplit = 0;
            double splitDecrease = 0.0;
            if (!searchBestSplit(layout, node, in.omega, in.varsPerTree, work.classTotalLeft,
                                 work.classTotalRight, &bestVar, &bestSplit, &splitDecrease,
                                 random)) {
                tree.nodeState[k - 1] = NODE_TERMINAL;
                continue;
            }
            tree.splitVar[k - 1] = bestVar;
            splitVarFlag[bestVar - 1] = 1;
            giniDecrease[bestVar - 1] += splitDecrease < 0.0 ? 0.0 : splitDecrease;
            tree.splitLow[k - 1] = layout.sampleAt(bestVar - 1, bestSplit);
            tree.splitHigh[k - 1] = layout.sampleAt(bestVar - 1, bestSplit + 1);
            layout.beginSplit(firstPos, lastPos, bestVar, bestSplit, work.goesLeft,
                              work.nodeSamples);
            int leftEnd = bestSplit;
            int left = created + 1;
            work.nodeFirstPos[left - 1] = firstPos;
            work.nodeSpan[left - 1] = leftEnd - firstPos + 1;
            work.nodeFirstPos[left] = leftEnd + 1;
            work.nodeSpan[left] = lastPos - leftEnd;
            detail::settleChildren(tree, work, in, left, firstPos, leftEnd, lastPos);
            layout.finishSplit(firstPos, lastPos, bestVar, bestSplit, work.goesLeft,
                               tree.nodeState[left - 1] == NODE_WAITING,
                               tree.nodeState[left] == NODE_WAITING);
            tree.childNode[2 * (k - 1)] = left;
            tree.childNode[2 * (k - 1) + 1] = left + 1;
            tree.nodeState[k - 1] = NODE_INTERNAL;
            created = left + 1;
            if (capacity - created < 2)
                break;
        }
    }
    int freeCount = 0;
    for (int k = 0; k < capacity; k++) {
        if (tree.nodeState[k] == NODE_WAITING)
            tree.nodeState[k] = NODE_TERMINAL;
        if (tree.nodeState[k] == NODE_FREE)
            freeCount++;
    }
    int nodeCount = capacity - freeCount;
    chooseTerminalClasses(tree, work.nodeClassTotal, K, nodeCount, random);
    return nodeCount;
}

} // namespace quill

#endif
