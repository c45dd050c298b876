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
// the sorted order, and one pass over the order gives every node what it
// needs: the in-bag samples with a value, with the running class counts
// before each of them, and the running class counts of the out-of-bag
// samples. A node then scores its cuts from differences of running counts,
// with no walk over its samples, and a leaf's out-of-bag error is the same
// kind of difference, with no descent of the tree.
//
// Samples weigh as in the weighting runs' trees: every draw of a sample of
// class c adds its class's draw weight f[c] (drawWeightOf()). Counts stay
// whole numbers and are weighted only where a criterion is computed, so
// that the sums are exact and independent of the order of the samples.
//
// The cuts scored lie between two in-bag samples of different values, and
// not between two groups of equal values that are both of one class, the
// same one: along a run of such groups the criterion is convex, so the best
// cut of the run lies at one of its ends.
//
// Missing values: the in-bag samples that miss the variable travel
// together, so at most one node holds them. Its cuts are scored with the
// missing samples on the left and on the right, keeping the better (left on
// equal scores); the missing samples follow the winning side. Out-of-bag
// samples that miss the variable go where the in-bag ones went, or, when
// none was in the bag, to the heavier side of every cut (left on equal
// weights).
//
// Nodes are split in the order they were created. Ties draw from the
// tree's own stream, and only on a real tie: a cut as good as the best
// before it (left to right) is taken on a uniform above 0.5, and so is a
// class as heavy as the heaviest before it in a leaf.

// An in-bag sample with a value, in sorted order: its position in the order,
// its class, and whether its value exceeds that of the in-bag sample before
// it (a group of equal values starts with it).
template <class Index>
struct LaneEntry {
    Index position, sampleClass;
    std::uint8_t groupStart;
};

// A node: entries [first, last), the scored cuts among them
// [firstCut, lastCut) of the tree's list, sorted positions [start, end), and
// whether it holds the tree's in-bag samples that miss the variable.
struct LaneNode {
    int first, last, firstCut, lastCut, start, end;
    bool holdsMissing;
};

// What the tree's growth needs besides the sorted variable and the bag.
struct LaneRules {
    int classCount;
    const double *drawWeight;     // f
    const double *classWeight;    // the weighted error's, else null
    int maxSplits;                // 0: no bound
    int nodeSize;                 // or SMALLEST_CLASS_NODES
};

template <class Index>
struct LaneWork {
    LaneEntry<Index> *entry; // sampleCount and one more
    int *inBagBefore;        // per entry and one more, classCount each: draws of the entries before
    int *outOfBagBefore;     // per position and one more, classCount each: out-of-bag samples before
    int *cut;                // the entries a scored cut lies before, ascending
    double *criterion;       // per scored cut of the node searched
    std::uint8_t *missingLeft; // and the side of its missing samples
    LaneNode *node;          // 2 * sampleCount
    double *nodeCounts;      // classCount per node: draws by class, the missing ones included
    double *missing;         // classCount: the in-bag samples without a value
    double *present, *left, *right, *more; // classCount each
    int *outOfBag, *missed;  // classCount each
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
