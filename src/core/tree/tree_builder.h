#ifndef QUILL_TREE_BUILDER_H
#define QUILL_TREE_BUILDER_H

#include "core/common/random_source.h"
#include "core/tree/node_arrays.h"
#include "core/tree/split_search.h"

namespace quill {

// The tree being grown: its nodes (the grower never reads or writes their
// splitValue) and, per internal node, the samples on either side of its
// cut, from which the thresholds are set afterwards.
struct TreeRecord {
    NodeArrays nodes;
    int *splitLow;
    int *splitHigh;
    // Or null: for arrays that only one grower's trees use in turn, how
    // many leading nodes may be other than zero (the last tree's nodes),
    // so that clearing them for the next tree can stop there.
    int *nodesInUse = nullptr;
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
    // classCount: the split search's totals of the samples that miss a
    // variable; only layouts with missing cells need it.
    double *classTotalMissing = nullptr;
};

struct GrowthInput {
    const int *classLabel;
    const double *sampleWeight;
    int classCount;
    int minNodeSize;
    int inBagCount;
    const int *varList;
    int varsPerTree;
    // The record's nodes are all zero and the grower's per-node work is its
    // own, read only where this tree sets it: then only the nodes the tree
    // creates are touched. Otherwise (the exported routines, whose callers
    // see every entry) all of them are reset first.
    bool freshRecord = false;
};

void chooseTerminalClasses(const NodeArrays &nodes, const double *nodeClassTotal,
                           int classCount, int nodeCount, RandomSource &random);

namespace detail {

inline void zeroNodes(const NodeArrays &nodes, GrowthWork &work, int classCount)
{
    for (int k = 0; k < nodes.capacity; k++) {
        nodes.nodeState[k] = NODE_FREE;
        work.nodeFirstPos[k] = 0;
        work.nodeSpan[k] = 0;
    }
    long cells = static_cast<long>(nodes.capacity) * classCount;
    for (long i = 0; i < cells; i++)
        work.nodeClassTotal[i] = 0.0;
}

// Sums the children's class populations over the split node's samples,
// listed by position, and decides which of them can never be split: too
// small, or one class holds it all.
template <class Samples>
inline void settleChildren(const NodeArrays &nodes, GrowthWork &work, const GrowthInput &in,
                           const Samples &samples, int left, int firstPos, int leftEnd,
                           int lastPos)
{
    const int K = in.classCount;
    double *leftTotal = work.nodeClassTotal + static_cast<long>(left - 1) * K;
    double *rightTotal = leftTotal + K;
    for (int c = 0; c < K; c++)
        leftTotal[c] = rightTotal[c] = 0.0;
    for (int p = firstPos; p <= leftEnd; p++) {
        int s = samples.sample(p);
        leftTotal[in.classLabel[s - 1] - 1] += in.sampleWeight[s - 1];
    }
    for (int p = leftEnd + 1; p <= lastPos; p++) {
        int s = samples.sample(p);
        rightTotal[in.classLabel[s - 1] - 1] += in.sampleWeight[s - 1];
    }
    for (int child = left; child <= left + 1; child++) {
        nodes.nodeState[child - 1] = NODE_WAITING;
        if (work.nodeSpan[child - 1] <= in.minNodeSize)
            nodes.nodeState[child - 1] = NODE_TERMINAL;
        const double *total = work.nodeClassTotal + static_cast<long>(child - 1) * K;
        double sum = 0.0;
        for (int c = 0; c < K; c++)
            sum += total[c];
        for (int c = 0; c < K; c++)
            if (total[c] == sum)
                nodes.nodeState[child - 1] = NODE_TERMINAL;
    }
}

// The side of the node's samples that miss the split variable: the cut's,
// or, when none missed it, the heavier child's (equal: left).
inline int missingGoesLeft(const BestSplit &split, const double *nodeClassTotal, int left,
                           int classCount)
{
    if (split.missingSide != MISSING_UNDECIDED)
        return split.missingSide == MISSING_LEFT;
    const double *leftTotal = nodeClassTotal + static_cast<long>(left - 1) * classCount;
    const double *rightTotal = leftTotal + classCount;
    double leftWeight = 0.0, rightWeight = 0.0;
    for (int c = 0; c < classCount; c++) {
        leftWeight += leftTotal[c];
        rightWeight += rightTotal[c];
    }
    return !(rightWeight > leftWeight);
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
    const NodeArrays &nodes = tree.nodes;
    const int capacity = nodes.capacity;
    if (capacity < 1)
        return 0;
    if (!in.freshRecord)
        detail::zeroNodes(nodes, work, K);
    for (int c = 0; c < K; c++)
        work.nodeClassTotal[c] = work.classTotal[c];
    work.nodeFirstPos[0] = 1;
    work.nodeSpan[0] = in.inBagCount;
    nodes.nodeState[0] = NODE_WAITING;
    int created = 1;
    if (capacity >= 3) {
        for (int k = 1; k <= capacity && k <= created; k++) {
            if (nodes.nodeState[k - 1] != NODE_WAITING)
                continue;
            int firstPos = work.nodeFirstPos[k - 1];
            int lastPos = firstPos + work.nodeSpan[k - 1] - 1;
            const double *population = work.nodeClassTotal + static_cast<long>(k - 1) * K;
            for (int c = 0; c < K; c++)
                work.classTotal[c] = population[c];
            SplitNode node = {in.classLabel, in.sampleWeight, K,
                              firstPos,      lastPos,         work.classTotal,
                              work.classTotalMissing};
            BestSplit split = searchBestSplit(layout, node, in.varList, in.varsPerTree,
                                              work.classTotalLeft, work.classTotalRight, random);
            if (!split.found) {
                nodes.nodeState[k - 1] = NODE_TERMINAL;
                continue;
            }
            const int bestVar = split.variable, bestSplit = split.position;
            nodes.splitVar[k - 1] = bestVar;
            splitVarFlag[bestVar - 1] = 1;
            giniDecrease[bestVar - 1] += split.decrease < 0.0 ? 0.0 : split.decrease;
            tree.splitLow[k - 1] = layout.sampleAt(bestVar - 1, bestSplit);
            tree.splitHigh[k - 1] = layout.sampleAt(bestVar - 1, bestSplit + 1);
            // Missing samples sent left join the left side after the cut.
            const int leftEnd =
                split.missingSide == MISSING_LEFT
                    ? bestSplit + layout.missingCount(bestVar - 1, firstPos, lastPos)
                    : bestSplit;
            layout.beginSplit(firstPos, lastPos, bestVar, bestSplit, leftEnd, work.goesLeft,
                              work.nodeSamples);
            int left = created + 1;
            work.nodeFirstPos[left - 1] = firstPos;
            work.nodeSpan[left - 1] = leftEnd - firstPos + 1;
            work.nodeFirstPos[left] = leftEnd + 1;
            work.nodeSpan[left] = lastPos - leftEnd;
            detail::settleChildren(nodes, work, in,
                                   layout.splitSamples(bestVar, work.nodeSamples), left,
                                   firstPos, leftEnd, lastPos);
            if (nodes.missingLeft)
                nodes.missingLeft[k - 1] =
                    detail::missingGoesLeft(split, work.nodeClassTotal, left, K);
            layout.finishSplit(firstPos, lastPos, bestVar, leftEnd, work.goesLeft,
                               nodes.nodeState[left - 1] == NODE_WAITING,
                               nodes.nodeState[left] == NODE_WAITING);
            nodes.childNode[2 * (k - 1)] = left;
            nodes.childNode[2 * (k - 1) + 1] = left + 1;
            nodes.nodeState[k - 1] = NODE_INTERNAL;
            created = left + 1;
            if (capacity - created < 2)
                break;
        }
    }
    // The nodes created are the first ones, and none of them is free.
    for (int k = 0; k < created; k++)
        if (nodes.nodeState[k] == NODE_WAITING)
            nodes.nodeState[k] = NODE_TERMINAL;
    chooseTerminalClasses(nodes, work.nodeClassTotal, K, created, random);
    return created;
}

} // namespace quill

#endif
