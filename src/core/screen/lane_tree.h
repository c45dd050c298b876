#ifndef QUILL_LANE_TREE_H
#define QUILL_LANE_TREE_H

#include <cstdint>
#include "core/common/arena.h"
#include "core/common/tree_streams.h"
#include "core/screen/column_order.h"
#include "core/screen/lane_bag.h"

namespace quill {

// One screen tree: a tree on one variable, grown on one bootstrap sample
// (a lane) over the variable's sorted samples. Its nodes are intervals of
// the sorted order, so a node is split by one walk over its in-bag
// samples, which keeps the class counts of the best cut as it goes; its
// leaves are intervals too, so its out-of-bag error is counted by sorted
// position without descending the tree.
//
// Samples weigh as in the weighting runs' trees: every draw of a sample of
// class c adds the class frequency f[c] = (class size) / n. Counts stay
// whole numbers and are weighted only where a criterion is computed, so
// that the sums are exact and independent of the order of the samples.
//
// Missing values: the in-bag samples that miss the variable travel
// together, so at most one node holds them. Its cuts are searched over the
// samples with a value, scoring each with the missing samples on the left
// and on the right and keeping the better (left on equal scores); the
// missing samples follow the winning side. Out-of-bag samples that miss
// the variable go where the in-bag ones went, or, when none was in the
// bag, to the heavier side of every cut (left on equal weights).
//
// Ties draw from the tree's own stream, and only on a real tie: a cut as
// good as the best so far is taken on a uniform above 0.5, and so is a
// class as heavy as the heaviest before it in a leaf.

// An in-bag sample with a value, in sorted order: its position in the
// order, its draws and class, and whether its value exceeds that of the
// in-bag sample before it (a cut may lie between them).
template <class Index>
struct LaneEntry {
    Index position, count, sampleClass;
    std::uint8_t cut;
};

// A node: entries [first, last), sorted positions [start, end), and
// whether it holds the tree's in-bag samples that miss the variable.
struct LaneNode {
    int first, last, start, end;
    bool holdsMissing;
};

// What the tree's growth needs besides the sorted variable and the bag.
struct LaneRules {
    int classCount;
    const double *classFrequency; // f
    const double *classWeight;    // the weighted error's, else null
    int maxSplits;                // 0: no bound
    int nodeSize;                 // or SMALLEST_CLASS_NODES
};

template <class Index>
struct LaneWork {
    LaneEntry<Index> *entry; // sampleCount
    LaneNode *node;          // 2 * sampleCount
    double *nodeCounts;      // classCount per node: draws by class, the missing ones included
    Index *leafClass;        // by sorted position
    double *left, *bestLeft;  // classCount each: a walk's left side, its best cut's
    double *missing;          // classCount: the in-bag samples without a value
    double *present;          // classCount: a node's samples with a value
    double *cutScratch;       // 2 * classCount
    int *outOfBag, *missed;   // classCount each
};

template <class Index>
LaneWork<Index> makeLaneWork(int sampleCount, int classCount, Arena &arena);

// The tree's figures: whether it split its root (a tree that did not counts
// for nothing), its out-of-bag error and the sum of its splits' Gini
// decreases.
struct LaneTree {
    bool split;
    double error, gini;
};

// Grows the tree of order's variable on bag and counts its error; classOf
// gives every sample's 0-based class.
template <class Index>
LaneTree growLaneTree(const ColumnOrder<Index> &order, const Index *classOf,
                      const LaneBag<Index> &bag, const LaneRules &rules, LaneWork<Index> &work,
                      TreeStream &ties);

} // namespace quill

#endif
