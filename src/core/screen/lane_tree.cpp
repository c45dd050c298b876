/*
 * Grows a one-variable classification tree over presorted samples and returns its out-of-bag error
 * and Gini decrease without moving a sample. growLaneTree first runs scanLane, whose running
 * counts feed everything after it, then listScoredCuts, whose one list of cuts serves the nodes as
 * slices. It then works through the node array in order, either splitting a node into two narrower
 * intervals or closing it as a leaf, whose out-of-bag counts add up in the work arrays. laneError
 * comes last, since it needs the finished leaf totals and the class of the leaf that takes the
 * missing samples.
 */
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
    // Draws of 3 and 1 with weights of 1 give (9 + 1) / 4 = 2.5, against 4 for a pure side of the
    // same weight. The side must hold some weight, or the division is 0 / 0.
    double squares = 0.0, weight = 0.0;
    for (int c = 0; c < K; c++) {
        const double w = f[c] * counts[c];
        squares += w * w;
        weight += w;
    }
    return squares / weight;
}

// Decides where the missing samples go at a cut when none of them is in the bag.
inline double sideWeight(const double *counts, const double *f, int K)
{
    double weight = 0.0;
    for (int c = 0; c < K; c++)
        weight += f[c] * counts[c];
    return weight;
}

// The two sides' criteria of a two-class cut, summed: the same terms as
// sideCriterion's, the two divisions done as one where the compiler can.
inline double twoClassCriterion(double a0, double a1, double b0, double b1)
{
#if defined(__GNUC__)
    typedef double Pair __attribute__((vector_size(16)));
    const Pair squares = {a0 * a0 + a1 * a1, b0 * b0 + b1 * b1};
    const Pair weights = {a0 + a1, b0 + b1};
    const Pair sides = squares / weights;
    return sides[0] + sides[1];
#else
    return (a0 * a0 + a1 * a1) / (a0 + a1) + (b0 * b0 + b1 * b1) / (b0 + b1);
#endif
}

struct BagFigures {
    int entries, missingInBag;
};

// The pass over the sorted order: the in-bag entries, with the class
// counts of the entries before each, and the out-of-bag samples before
// every position. Then the in-bag samples that miss the variable.
template <class Index>
BagFigures scanTwoClasses(const ColumnOrder<Index> &order, const LaneBag<Index> &bag,
                          LaneWork<Index> &work)
{
    // Masks rather than conditions: whether a sample is in the bag, and its
    // class, are as good as random, and a branch on them would often miss.
    int in0 = 0, in1 = 0, out0 = 0, out1 = 0, E = 0;
    // Gathers the steps of the out-of-bag samples passed over since the last in-bag one. With
    // values 1 (in), 2 (out), 2 (in) the last sample's own step is 0, but its entry must still
    // start a group, because the in-bag value before it is 1.
    std::uint8_t stepSince = 0;
    for (int p = 0; p < order.present; p++) {
        const int count = bag.count[order.sample[p]];
        const Index c = order.sampleClass[p];
        stepSince |= order.step[p];
        // Written for every sample, but E moves on only for an in-bag one, so the next sample
        // overwrites the entry of an out-of-bag one. The same holds for inBagBefore, while
        // outOfBagBefore has a row for every position.
        work.entry[E] = LaneEntry<Index>{static_cast<Index>(p), c, stepSince};
        work.inBagBefore[2 * E] = in0;
        work.inBagBefore[2 * E + 1] = in1;
        work.outOfBagBefore[2 * p] = out0;
        work.outOfBagBefore[2 * p + 1] = out1;
        // second is all ones for class 1 and zero for class 0, so each AND below either keeps its
        // count or clears it. In-bag sums grow by draws, out-of-bag sums by one per sample.
        const int second = -static_cast<int>(c != 0), inBag = count != 0;
        in0 += count & ~second;
        in1 += count & second;
        out0 += (1 - inBag) & ~second;
        out1 += (1 - inBag) & second;
        E += inBag;
        // The mask is 0 after an in-bag sample, which clears the flag, and 255 after an out-of-bag
        // one, which keeps it.
        stepSince &= static_cast<std::uint8_t>(inBag - 1);
    }
    // The closing row holds the totals, so that an interval reaching the end of the order can be
    // subtracted like any other.
    work.inBagBefore[2 * E] = in0;
    work.inBagBefore[2 * E + 1] = in1;
    work.outOfBagBefore[2 * order.present] = out0;
    work.outOfBagBefore[2 * order.present + 1] = out1;
    return BagFigures{E, 0};
}

template <class Index>
BagFigures scanClasses(const ColumnOrder<Index> &order, const LaneBag<Index> &bag, int K,
                       LaneWork<Index> &work)
{
    // Borrows two arrays that later hold the leaves' totals as running counters. growLaneTree must
    // clear them after this scan and before its first leaf.
    int *in = work.outOfBag, *out = work.missed;
    clearArray(in, K);
    clearArray(out, K);
    int E = 0;
    std::uint8_t stepSince = 0;
    for (int p = 0; p < order.present; p++) {
        const int count = bag.count[order.sample[p]];
        const Index c = order.sampleClass[p];
        stepSince |= order.step[p];
        work.entry[E] = LaneEntry<Index>{static_cast<Index>(p), c, stepSince};
        for (int k = 0; k < K; k++) {
            work.inBagBefore[static_cast<long>(E) * K + k] = in[k];
            work.outOfBagBefore[static_cast<long>(p) * K + k] = out[k];
        }
        const int inBag = count != 0;
        in[c] += count;
        out[c] += 1 - inBag;
        E += inBag;
        stepSince &= static_cast<std::uint8_t>(inBag - 1);
    }
    for (int k = 0; k < K; k++) {
        work.inBagBefore[static_cast<long>(E) * K + k] = in[k];
        work.outOfBagBefore[static_cast<long>(order.present) * K + k] = out[k];
    }
    return BagFigures{E, 0};
}

template <class Index>
BagFigures scanLane(const ColumnOrder<Index> &order, const Index *classOf,
                    const LaneBag<Index> &bag, int K, LaneWork<Index> &work)
{
    BagFigures figures = K == 2 ? scanTwoClasses(order, bag, work) : scanClasses(order, bag, K, work);
    clearArray(work.missing, K);
    for (int i = 0; i < order.missingCount; i++) {
        const Index s = order.missing[i];
        // missing adds up draws, as the criteria need, while missingInBag counts distinct samples,
        // as the node size does. A sample out of the bag adds 0 to both.
        work.missing[classOf[s]] += bag.count[s];
        figures.missingInBag += bag.count[s] != 0;
    }
    return figures;
}

// The entries that a scored cut lies before, into work.cut; returns their
// number. Branches only on the groups of equal values, which are mostly
// single samples.
template <class Index>
int listScoredCuts(LaneWork<Index> &work, int entries)
{
    const int MIXED = -1;
    LaneEntry<Index> *entry = work.entry;
    entry[entries].groupStart = 1; // the end of the last group
    int cuts = 0, before = MIXED, start = 0;
    // Without entries the loop below does not run, and no cut is listed.
    int groupClass = entries > 0 ? static_cast<int>(entry[0].sampleClass) : MIXED;
    for (int e = 1; e <= entries; e++) {
        const int c = entry[e].sampleClass;
        if (!entry[e].groupStart) {
            groupClass = c == groupClass ? groupClass : MIXED;
            continue;
        }
        // Stored first and kept only when cuts advances. Groups of classes 0, 0, 1, mixed, 1 that
        // start at entries 0, 1, 2, 3, 5 leave the cuts 2, 3, 5: nothing lies before the first
        // group, and the second continues the class of the first.
        work.cut[cuts] = start;
        cuts += start > 0 && (before == MIXED || before != groupClass);
        before = groupClass;
        start = e;
        groupClass = c;
    }
    return cuts;
}

// The criteria of a node's scored cuts, into work.criterion (and for a node
// with the missing samples, their side into work.missingLeft).
template <class Index>
void scoreTwoClassCuts(const LaneNode &node, const double *present, const double *f,
                       LaneWork<Index> &work)
{
    const double f0 = f[0], f1 = f[1], p0 = present[0], p1 = present[1];
    // Counts before the node's first entry. Subtracting them turns running counts into the node's
    // own: with (2, 1) here and (5, 1) at a cut, the left side has (3, 0).
    const int base0 = work.inBagBefore[2 * node.first];
    const int base1 = work.inBagBefore[2 * node.first + 1];
    const int *cut = work.cut;
    double *criterion = work.criterion;
    for (int j = node.firstCut; j < node.lastCut; j++) {
        const int *before = work.inBagBefore + 2 * static_cast<long>(cut[j]);
        const double l0 = before[0] - base0, l1 = before[1] - base1;
        // Stored from 0 for each node, so the array is reused and bestCut has to add firstCut
        // back. This path never writes missingLeft, so it may serve only nodes without missing
        // samples.
        criterion[j - node.firstCut] =
            twoClassCriterion(f0 * l0, f1 * l1, f0 * (p0 - l0), f1 * (p1 - l1));
    }
}

template <class Index>
void scoreCuts(const LaneNode &node, const double *present, const LaneRules &rules,
               LaneWork<Index> &work)
{
    const int K = rules.classCount;
    const double *f = rules.drawWeight;
    const int *base = work.inBagBefore + static_cast<long>(node.first) * K;
    double *left = work.left, *right = work.right, *more = work.more;
    // Every listed cut lies strictly inside its node, so both sides have at least one in-bag
    // sample with a value, even before the missing ones are added.
    for (int j = node.firstCut; j < node.lastCut; j++) {
        const int *before = work.inBagBefore + static_cast<long>(work.cut[j]) * K;
        for (int c = 0; c < K; c++) {
            left[c] = before[c] - base[c];
            right[c] = present[c] - left[c];
        }
        double criterion;
        if (!node.holdsMissing) {
            criterion = sideCriterion(left, f, K) + sideCriterion(right, f, K);
        } else {
            for (int c = 0; c < K; c++)
                more[c] = left[c] + work.missing[c];
            const double withLeft = sideCriterion(more, f, K) + sideCriterion(right, f, K);
            for (int c = 0; c < K; c++)
                more[c] = right[c] + work.missing[c];
            const double withRight = sideCriterion(left, f, K) + sideCriterion(more, f, K);
            // growLaneTree reads this side again for the winning cut, so it must be stored at the
            // same offset as the criterion.
            work.missingLeft[j - node.firstCut] = withLeft >= withRight;
            criterion = withLeft >= withRight ? withLeft : withRight;
        }
        work.criterion[j - node.firstCut] = criterion;
    }
}

// The best of a node's scored cuts, left to right, ties drawn: its index
// in the tree's list of cuts, or -1 when the node has none.
template <class Index>
int bestCut(const LaneNode &node, const LaneWork<Index> &work, double &best, TreeStream &ties)
{
    int chosen = -1;
    best = -HUGE_VAL;
    for (int j = 0; j < node.lastCut - node.firstCut; j++) {
        const double criterion = work.criterion[j];
        // A NaN criterion passes neither test, so it is never chosen.
        if (criterion > best) {
            best = criterion;
            chosen = j;
        } else if (criterion == best && ties.next() > 0.5) {
            chosen = j;
        }
    }
    return chosen < 0 ? -1 : node.firstCut + chosen;
}

// The first sorted position right of a cut between the in-bag samples at
// positions low < high: the out-of-bag samples between them go left up to
// the midpoint of the two values, as a threshold there would send them.
// The threshold lies below the higher value even where the midpoint
// rounds up to it (two neighbouring doubles): then it is the lower value.
inline double cutThreshold(double a, double b)
{
    // Values 1 and 2 give 1.5. If either value is infinite, the result is always a, since the
    // midpoint is then a itself or is not below b.
    double midpoint = (a + b) * 0.5;
    if (!std::isfinite(midpoint) && std::isfinite(a) && std::isfinite(b)) // near the largest double
        midpoint = a * 0.5 + b * 0.5;
    return midpoint < b ? midpoint : a;
}

template <class Index>
int cutBoundary(const ColumnOrder<Index> &order, int low, int high)
{
    // With 1, 1.2, 1.8, 2 at positions 4 to 7 and the outer two in the bag, the threshold is 1.5
    // and the boundary 6. Out-of-bag samples equal to the lower value always go left and those
    // equal to the higher one right.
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
    // Below any weight a class can have, so the first class is always taken, even with no draws.
    // Counts 0, 0, 3 therefore use one tie number on the two empty classes before the third wins.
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
    // Counts are whole numbers held in doubles, so the comparison is exact: one class equal to the
    // total leaves nothing for the others.
    for (int c = 0; c < K; c++)
        if (counts[c] == total)
            return true;
    return false;
}

// A leaf's out-of-bag samples with a value, by class, and those of them
// it misclassifies.
template <class Index>
void countLeafErrors(const LaneNode &leaf, int leafClass, int K, LaneWork<Index> &work)
{
    const int *before = work.outOfBagBefore + static_cast<long>(leaf.start) * K;
    const int *after = work.outOfBagBefore + static_cast<long>(leaf.end) * K;
    for (int c = 0; c < K; c++) {
        // With (4, 2) before the leaf and (6, 5) after it, the leaf holds 2 and 3 samples; if its
        // class is 0, the 3 are missed. The totals add up over all leaves, so each leaf may be
        // counted only once.
        const int inLeaf = after[c] - before[c];
        work.outOfBag[c] += inLeaf;
        work.missed[c] += c == leafClass ? 0 : inLeaf;
    }
}

// The tree's error from the leaves' counts, the out-of-bag samples that
// miss the variable added, in the leaf where the missing ones go.
template <class Index>
double laneError(const ColumnOrder<Index> &order, const Index *classOf, const LaneBag<Index> &bag,
                 const LaneRules &rules, LaneWork<Index> &work, int missingLeafClass)
{
    const int K = rules.classCount;
    for (int i = 0; i < order.missingCount; i++) {
        const Index s = order.missing[i];
        const bool out = bag.count[s] == 0;
        work.outOfBag[classOf[s]] += out;
        work.missed[classOf[s]] += out && static_cast<int>(classOf[s]) != missingLeafClass;
    }
    // With 1 of 4 and 2 of 6 samples missed and class weights 0.5 and 0.25, the error is 1 / 3.5,
    // against 3 / 10 unweighted. The divisor needs an out-of-bag sample, which drawLaneBag ensures
    // for the bags it accepts.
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
    // The smallest weighted class total in the bag, cut down to a whole number: weights 1 and 1.5
    // with 8 and 5 draws give 8 and 7.5, so nodes of 7 samples or fewer are not split.
    double smallest = rules.drawWeight[0] * classDraws[0];
    for (int c = 1; c < rules.classCount; c++) {
        const double total = rules.drawWeight[c] * classDraws[c];
        smallest = total < smallest ? total : smallest;
    }
    return static_cast<int>(smallest);
}

// Whether node k, of the given size, is split at all.
inline bool mayBeSplit(const LaneRules &rules, const double *counts, int size, int nodeSize,
                       int splits)
{
    return size > nodeSize && !isPure(counts, rules.classCount) &&
           (rules.maxSplits == 0 || splits < rules.maxSplits);
}

} // namespace

template <class Index>
LaneWork<Index> makeLaneWork(int sampleCount, int classCount, Arena &arena)
{
    LaneWork<Index> work;
    // As longs, so that the products below are not computed in int.
    const long n = sampleCount, K = classCount;
    work.entry = arena.array<LaneEntry<Index>>(n + 1);
    work.inBagBefore = arena.array<int>((n + 1) * K);
    work.outOfBagBefore = arena.array<int>((n + 1) * K);
    work.cut = arena.array<int>(n);
    work.criterion = arena.array<double>(n);
    work.missingLeft = arena.array<std::uint8_t>(n);
    // Each split adds two nodes, and each child keeps at least one entry, so there are at most
    // sampleCount leaves and fewer than twice as many nodes.
    work.node = arena.array<LaneNode>(2 * n);
    work.nodeCounts = arena.array<double>(2 * n * K);
    work.missing = arena.array<double>(K);
    work.present = arena.array<double>(K);
    work.left = arena.array<double>(K);
    work.right = arena.array<double>(K);
    work.more = arena.array<double>(K);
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
    const double *f = rules.drawWeight;
    const BagFigures bagged = scanLane(order, classOf, bag, K, work);
    const int cuts = listScoredCuts(work, bagged.entries);
    // The scan's closing row, which holds the draws of all in-bag samples with a value.
    const int *allPresent = work.inBagBefore + static_cast<long>(bagged.entries) * K;
    for (int c = 0; c < K; c++)
        work.nodeCounts[c] = allPresent[c] + work.missing[c];
    clearArray(work.outOfBag, K);
    clearArray(work.missed, K);
    const int nodeSize = nodeSizeOf(rules, bag.classDraws);
    work.node[0] = LaneNode{0, bagged.entries, 0, cuts, 0, order.present, bagged.missingInBag > 0};
    double *present = work.present;
    // missingNode follows the node that missing samples reach, also when none is in the bag,
    // because out-of-bag ones still need a leaf. It starts at the root and moves down with each
    // split of that node.
    int created = 1, splits = 0, missingNode = 0, missingLeafClass = 0;
    double gini = 0.0;
    // created grows inside the loop, so the array serves as a queue: children are appended and
    // reached after all nodes made before them.
    for (int k = 0; k < created; k++) {
        const LaneNode node = work.node[k];
        const double *counts = work.nodeCounts + static_cast<long>(k) * K;
        // Counts distinct samples, not draws: a sample drawn three times adds 1 here but 3 to
        // counts.
        const int size = node.last - node.first + (node.holdsMissing ? bagged.missingInBag : 0);
        // The cut scores need the draws with a value alone, since the missing ones are added to
        // one side at a time.
        for (int c = 0; c < K; c++)
            present[c] = counts[c] - (node.holdsMissing ? work.missing[c] : 0.0);
        int cut = -1;
        double best = 0.0;
        if (mayBeSplit(rules, counts, size, nodeSize, splits)) {
            // A node with missing samples takes the general path even for two classes, because
            // that path alone tries both sides for them.
            if (K == 2 && !node.holdsMissing)
                scoreTwoClassCuts(node, present, f, work);
            else
                scoreCuts(node, present, rules, work);
            cut = bestCut(node, work, best, ties);
        }
        // Either the rules forbid a split or no scored cut lies in the node, for example when all
        // its values are equal.
        if (cut < 0) {
            if (k == 0)
                return LaneTree{false, 0.0, 0.0};
            const int chosen = leafClassOf(counts, f, K, ties);
            countLeafErrors(node, chosen, K, work);
            if (k == missingNode)
                missingLeafClass = chosen;
            continue;
        }
        // In exact arithmetic a split cannot lower the criterion, so a negative difference is
        // rounding and counts as 0. The split is made even when the decrease is 0.
        const double decrease = best - sideCriterion(counts, f, K);
        gini += decrease < 0.0 ? 0.0 : decrease;
        const int e = work.cut[cut];
        const int *base = work.inBagBefore + static_cast<long>(node.first) * K;
        const int *before = work.inBagBefore + static_cast<long>(e) * K;
        double *leftCounts = work.nodeCounts + static_cast<long>(created) * K;
        double *rightCounts = leftCounts + K;
        for (int c = 0; c < K; c++) {
            // The children's counts come from the same running counts as the scores, and the right
            // side is what the left leaves of present. The missing draws are in neither until they
            // are added below.
            leftCounts[c] = before[c] - base[c];
            rightCounts[c] = present[c] - leftCounts[c];
        }
        bool missingLeft = node.holdsMissing && work.missingLeft[cut - node.firstCut];
        if (node.holdsMissing) {
            double *gets = missingLeft ? leftCounts : rightCounts;
            for (int c = 0; c < K; c++)
                gets[c] += work.missing[c];
        } else if (k == missingNode) {
            missingLeft = sideWeight(leftCounts, f, K) >= sideWeight(rightCounts, f, K);
        }
        // e is never a node's first entry, so entry e - 1 belongs to this node too and holds a
        // lower value than e.
        const int boundary =
            cutBoundary(order, work.entry[e - 1].position, work.entry[e].position);
        // The chosen cut goes to neither child, since it is now their border. With the list 2, 5,
        // 8 and the cut at 5 chosen, the left child gets entries up to 5 and the cut 2, the right
        // one entries from 5 and the cut 8.
        work.node[created] = LaneNode{node.first, e,         node.firstCut, cut,
                                      node.start, boundary, node.holdsMissing && missingLeft};
        work.node[created + 1] = LaneNode{e,        node.last, cut + 1, node.lastCut,
                                          boundary, node.end,  node.holdsMissing && !missingLeft};
        // Must come before created moves on, since both children's indices are taken from it.
        if (k == missingNode)
            missingNode = missingLeft ? created : created + 1;
        created += 2;
        splits++;
    }
    const double error = laneError(order, classOf, bag, rules, work, missingLeafClass);
    return LaneTree{true, error, gini};
}

// The templates' bodies are in this source file, so other sources can link only against the two
// index types instantiated here.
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
