#include <cmath>
#include "core/common/fill.h"
#include "core/screen/lane_tree.h"
#include "core/screen/screen_settings.h"

namespace quill {

namespace {

// The weighted Gini criterion of one side of a cut: the sum of squares of
// its weighted class counts over their sum.
inline double sideCriterion(const double *counts, const double *f, int K)
{
    double squares = 0.0, weight = 0.0;
    for (int c = 0; c < K; c++) {
        const double w = f[c] * counts[c];
        squares += w * w;
        weight += w;
    }
    return squares / weight;
}

inline double sideWeight(const double *counts, const double *f, int K)
{
    double weight = 0.0;
    for (int c = 0; c < K; c++)
        weight += f[c] * counts[c];
    return weight;
}

// What a node's search needs: its counts by class, those of its samples
// with a value (all of them unless it holds the missing ones) and of the
// missing ones it holds (null when none).
struct NodeCounts {
    const double *all, *present, *missing;
};

// A cut's criterion, left counts given; with missing samples, the better
// of their two sides, and that side in missingLeft.
inline double cutCriterion(const double *left, const NodeCounts &node, const double *f, int K,
                           double *scratch, bool &missingLeft)
{
    double *right = scratch, *more = scratch + K;
    for (int c = 0; c < K; c++)
        right[c] = node.present[c] - left[c];
    if (!node.missing)
        return sideCriterion(left, f, K) + sideCriterion(right, f, K);
    for (int c = 0; c < K; c++)
        more[c] = left[c] + node.missing[c];
    const double withLeft = sideCriterion(more, f, K) + sideCriterion(right, f, K);
    for (int c = 0; c < K; c++)
        more[c] = right[c] + node.missing[c];
    const double withRight = sideCriterion(left, f, K) + sideCriterion(more, f, K);
    missingLeft = withLeft >= withRight;
    return missingLeft ? withLeft : withRight;
}

struct CutChoice {
    int entry; // the first entry on the right
    double best;
    bool found, missingLeft;
};

// The walk over a node's entries, left to right: every cut between two
// in-bag values is scored, and the best one's left counts are kept in
// work.bestLeft.
template <class Index>
CutChoice searchNode(const LaneNode &node, const NodeCounts &counts, const LaneRules &rules,
                     LaneWork<Index> &work, TreeStream &ties)
{
    const int K = rules.classCount;
    const double *f = rules.classFrequency;
    double *left = work.left;
    clearArray(left, K);
    CutChoice choice = {0, 0.0, false, false};
    for (int e = node.first; e < node.last; e++) {
        const LaneEntry<Index> entry = work.entry[e];
        if (entry.cut && e > node.first) {
            bool missingLeft = false;
            const double criterion = cutCriterion(left, counts, f, K, work.cutScratch, missingLeft);
            bool take = !choice.found || criterion > choice.best;
            if (!take && criterion == choice.best)
                take = ties.next() > 0.5;
            if (take) {
                choice = CutChoice{e, criterion, true, missingLeft};
                for (int c = 0; c < K; c++)
                    work.bestLeft[c] = left[c];
            }
        }
        left[entry.sampleClass] += entry.count;
    }
    return choice;
}

// searchNode for two classes and no missing samples, the common case, with
// the counts in registers: the same criterion, term for term.
template <class Index>
CutChoice searchTwoClasses(const LaneNode &node, const double *present, const double *f,
                           LaneWork<Index> &work, TreeStream &ties)
{
    const double f0 = f[0], f1 = f[1], p0 = present[0], p1 = present[1];
    const LaneEntry<Index> *entry = work.entry;
    double l0 = 0.0, l1 = 0.0, best0 = 0.0, best1 = 0.0;
    double best = -HUGE_VAL;
    int bestEntry = 0;
    for (int e = node.first; e < node.last; e++) {
        const LaneEntry<Index> current = entry[e];
        if (current.cut && e > node.first) {
            const double a0 = f0 * l0, a1 = f1 * l1;
            const double b0 = f0 * (p0 - l0), b1 = f1 * (p1 - l1);
            const double criterion = (a0 * a0 + a1 * a1) / (a0 + a1) +
                                     (b0 * b0 + b1 * b1) / (b0 + b1);
            bool take = criterion > best;
            if (!take && criterion == best)
                take = ties.next() > 0.5;
            if (take) {
                best = criterion;
                bestEntry = e;
                best0 = l0;
                best1 = l1;
            }
        }
        const double count = current.count;
        const bool first = current.sampleClass == 0;
        l0 += first ? count : 0.0;
        l1 += first ? 0.0 : count;
    }
    work.bestLeft[0] = best0;
    work.bestLeft[1] = best1;
    return CutChoice{bestEntry, best, bestEntry > 0, false};
}

// The first sorted position right of a cut between the in-bag samples at
// positions low < high: the out-of-bag samples between them go left up to
// the midpoint of the two values, as a threshold there would send them.
// The threshold lies below the higher value even where the midpoint
// rounds up to it (two neighbouring doubles): then it is the lower value.
inline double cutThreshold(double a, double b)
{
    double midpoint = (a + b) * 0.5;
    if (!std::isfinite(midpoint) && std::isfinite(a) && std::isfinite(b)) // near the largest double
        midpoint = a * 0.5 + b * 0.5;
    return midpoint < b ? midpoint : a;
}

template <class Index>
int cutBoundary(const ColumnOrder<Index> &order, int low, int high)
{
    const double threshold = cutThreshold(order.value[low], order.value[high]);
    int boundary = low + 1;
    while (boundary < high && order.value[boundary] <= threshold)
        boundary++;
    return boundary;
}

// The heaviest class of a leaf's counts, ties drawn.
inline int leafClassOf(const double *counts, const double *f, int K, TreeStream &ties)
{
    int chosen = 0;
    double heaviest = -1.0;
    for (int c = 0; c < K; c++) {
        const double w = f[c] * counts[c];
        if (w > heaviest) {
            chosen = c;
            heaviest = w;
        } else if (w == heaviest && ties.next() > 0.5) {
            chosen = c;
        }
    }
    return chosen;
}

inline bool isPure(const double *counts, int K)
{
    double total = 0.0;
    for (int c = 0; c < K; c++)
        total += counts[c];
    for (int c = 0; c < K; c++)
        if (counts[c] == total)
            return true;
    return false;
}

// The tree's entries, its out-of-bag samples (into leafClass's room: their
// positions, then their classes) and its counts by class.
struct BagFigures {
    int entries, outOfBag, missingInBag;
};

template <class Index>
BagFigures laneEntries(const ColumnOrder<Index> &order, const Index *classOf,
                       const LaneBag<Index> &bag, int K, LaneWork<Index> &work,
                       Index *oobPosition, double *present)
{
    clearArray(present, K);
    int E = 0, O = 0;
    std::uint8_t stepSince = 0;
    for (int p = 0; p < order.present; p++) {
        const Index count = bag.count[order.sample[p]];
        const Index c = order.sampleClass[p];
        stepSince |= order.step[p];
        LaneEntry<Index> &entry = work.entry[E];
        entry.position = static_cast<Index>(p);
        entry.count = count;
        entry.sampleClass = c;
        entry.cut = stepSince;
        present[c] += count;
        oobPosition[O] = static_cast<Index>(p);
        const bool inBag = count != 0;
        E += inBag;
        O += !inBag;
        stepSince = inBag ? 0 : stepSince;
    }
    clearArray(work.missing, K);
    int missingInBag = 0;
    for (int i = 0; i < order.missingCount; i++) {
        const Index s = order.missing[i];
        work.missing[classOf[s]] += bag.count[s];
        missingInBag += bag.count[s] != 0;
    }
    return BagFigures{E, O, missingInBag};
}

template <class Index>
double laneError(const ColumnOrder<Index> &order, const Index *classOf, const LaneBag<Index> &bag,
                 const LaneRules &rules, LaneWork<Index> &work, const Index *oobPosition,
                 int oobCount, int missingLeafClass)
{
    const int K = rules.classCount;
    clearArray(work.outOfBag, K);
    clearArray(work.missed, K);
    for (int i = 0; i < oobCount; i++) {
        const Index p = oobPosition[i];
        const Index c = order.sampleClass[p];
        work.outOfBag[c]++;
        work.missed[c] += work.leafClass[p] != c;
    }
    for (int i = 0; i < order.missingCount; i++) {
        const Index s = order.missing[i];
        const bool out = bag.count[s] == 0;
        work.outOfBag[classOf[s]] += out;
        work.missed[classOf[s]] += out && static_cast<int>(classOf[s]) != missingLeafClass;
    }
    if (rules.classWeight) {
        double missed = 0.0, all = 0.0;
        for (int c = 0; c < K; c++) {
            missed += rules.classWeight[c] * work.missed[c];
            all += rules.classWeight[c] * work.outOfBag[c];
        }
        return missed / all;
    }
    long missed = 0, all = 0;
    for (int c = 0; c < K; c++) {
        missed += work.missed[c];
        all += work.outOfBag[c];
    }
    return static_cast<double>(missed) / static_cast<double>(all);
}

inline int nodeSizeOf(const LaneRules &rules, const int *classDraws)
{
    if (rules.nodeSize != SMALLEST_CLASS_NODES)
        return rules.nodeSize;
    double smallest = rules.classFrequency[0] * classDraws[0];
    for (int c = 1; c < rules.classCount; c++) {
        const double total = rules.classFrequency[c] * classDraws[c];
        smallest = total < smallest ? total : smallest;
    }
    return static_cast<int>(smallest);
}

} // namespace

template <class Index>
LaneWork<Index> makeLaneWork(int sampleCount, int classCount, Arena &arena)
{
    LaneWork<Index> work;
    const long n = sampleCount, K = classCount;
    work.entry = arena.array<LaneEntry<Index>>(n);
    work.node = arena.array<LaneNode>(2 * n);
    work.nodeCounts = arena.array<double>(2 * n * K);
    work.leafClass = arena.array<Index>(2 * n);
    work.left = arena.array<double>(K);
    work.bestLeft = arena.array<double>(K);
    work.missing = arena.array<double>(K);
    work.present = arena.array<double>(K);
    work.cutScratch = arena.array<double>(2 * K);
    work.outOfBag = arena.array<int>(K);
    work.missed = arena.array<int>(K);
    return work;
}

template <class Index>
LaneTree growLaneTree(const ColumnOrder<Index> &order, const Index *classOf,
                      const LaneBag<Index> &bag, const LaneRules &rules, LaneWork<Index> &work,
                      TreeStream &ties)
{
    const int K = rules.classCount;
    const double *f = rules.classFrequency;
    // The out-of-bag positions wait in the upper half of leafClass's room.
    Index *oobPosition = work.leafClass + order.present;
    double *present = work.present;
    const BagFigures bagged = laneEntries(order, classOf, bag, K, work, oobPosition, present);
    for (int c = 0; c < K; c++)
        work.nodeCounts[c] = present[c] + work.missing[c];
    const int nodeSize = nodeSizeOf(rules, bag.classDraws);
    work.node[0] = LaneNode{0, bagged.entries, 0, order.present, bagged.missingInBag > 0};
    int created = 1, splits = 0, missingNode = 0, missingLeafClass = 0;
    double gini = 0.0;
    for (int k = 0; k < created; k++) {
        const LaneNode node = work.node[k];
        const double *counts = work.nodeCounts + static_cast<long>(k) * K;
        const int size = node.last - node.first + (node.holdsMissing ? bagged.missingInBag : 0);
        for (int c = 0; c < K; c++)
            present[c] = counts[c] - (node.holdsMissing ? work.missing[c] : 0.0);
        CutChoice cut = {0, 0.0, false, false};
        if (size > nodeSize && !isPure(counts, K) &&
            (rules.maxSplits == 0 || splits < rules.maxSplits)) {
            const NodeCounts split = {counts, present, node.holdsMissing ? work.missing : nullptr};
            cut = K == 2 && !node.holdsMissing
                      ? searchTwoClasses(node, present, f, work, ties)
                      : searchNode(node, split, rules, work, ties);
        }
        if (!cut.found) {
            if (k == 0)
                return LaneTree{false, 0.0, 0.0};
            const int chosen = leafClassOf(counts, f, K, ties);
            for (int p = node.start; p < node.end; p++)
                work.leafClass[p] = static_cast<Index>(chosen);
            if (k == missingNode)
                missingLeafClass = chosen;
            continue;
        }
        const double decrease = cut.best - sideCriterion(counts, f, K);
        gini += decrease < 0.0 ? 0.0 : decrease;
        double *leftCounts = work.nodeCounts + static_cast<long>(created) * K;
        double *rightCounts = leftCounts + K;
        for (int c = 0; c < K; c++) {
            leftCounts[c] = work.bestLeft[c];
            rightCounts[c] = present[c] - work.bestLeft[c];
        }
        bool missingLeft = cut.missingLeft;
        if (node.holdsMissing) {
            double *gets = missingLeft ? leftCounts : rightCounts;
            for (int c = 0; c < K; c++)
                gets[c] += work.missing[c];
        } else if (k == missingNode) {
            missingLeft = sideWeight(leftCounts, f, K) >= sideWeight(rightCounts, f, K);
        }
        const int boundary = cutBoundary(order, work.entry[cut.entry - 1].position,
                                         work.entry[cut.entry].position);
        work.node[created] = LaneNode{node.first, cut.entry, node.start, boundary,
                                      node.holdsMissing && missingLeft};
        work.node[created + 1] = LaneNode{cut.entry, node.last, boundary, node.end,
                                          node.holdsMissing && !missingLeft};
        if (k == missingNode)
            missingNode = missingLeft ? created : created + 1;
        created += 2;
        splits++;
    }
    const double error = laneError(order, classOf, bag, rules, work, oobPosition,
                                   bagged.outOfBag, missingLeafClass);
    return LaneTree{true, error, gini};
}

template LaneWork<std::uint16_t> makeLaneWork<std::uint16_t>(int, int, Arena &);
template LaneWork<std::uint32_t> makeLaneWork<std::uint32_t>(int, int, Arena &);
template LaneTree growLaneTree<std::uint16_t>(const ColumnOrder<std::uint16_t> &,
                                              const std::uint16_t *,
                                              const LaneBag<std::uint16_t> &, const LaneRules &,
                                              LaneWork<std::uint16_t> &, TreeStream &);
template LaneTree growLaneTree<std::uint32_t>(const ColumnOrder<std::uint32_t> &,
                                              const std::uint32_t *,
                                              const LaneBag<std::uint32_t> &, const LaneRules &,
                                              LaneWork<std::uint32_t> &, TreeStream &);

} // namespace quill
