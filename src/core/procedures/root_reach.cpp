/*
 * Decides whether a tree could split its root on a variable its list may hold. The samples are
 * weighted first, and the class totals add up to the root's weight. The ranked variables are then
 * tried from the best down, ending at the first with a valid cut.
 */
#include "core/procedures/curves_tree.h"
#include "core/procedures/root_reach.h"
#include "core/tree/presort.h"
#include "core/tree/split_search.h"

namespace quill {

namespace {

// Walks v's order as the split search does at the root, with the same sums
// over the samples that hold a value (the order lists them first).
bool rootSplitsOn(ColumnStore &store, int v, const PresortWork &presort,
                  const double *sampleWeight, double totalWeight)
{
    // Has to come before the order is read below.
    ensureSorted(store, v, presort);
    const int *order = store.orderOf(v);
    const double *values = store.column(v);
    const int present = store.presentCount[v];
    double leftWeight = 0.0, rightWeight = totalWeight;
    for (int p = present; p < store.sampleCount; p++)
        rightWeight -= sampleWeight[orderedSample(order[p]) - 1];
    // Ends one short because a cut needs a next sample, so fewer than two present values give
    // false. With values 2, 2, 5 and weights of 1, p = 0 offers no cut between equals, while p = 1
    // compares 2 on the left and 1 on the right with the minimum.
    for (int p = 0; p + 1 < present; p++) {
        const int s = orderedSample(order[p]), next = orderedSample(order[p + 1]);
        double w = sampleWeight[s - 1];
        leftWeight = leftWeight + w;
        rightWeight = rightWeight - w;
        if (values[s - 1] < values[next - 1] && rightWeight > MIN_SIDE_WEIGHT &&
            leftWeight > MIN_SIDE_WEIGHT)
            return true;
    }
    return false;
}

} // namespace

bool rootSplitsWithinReach(const CurvesSettings &settings, const CurvesData &data,
                           ColumnStore &store, const int *rankedVar, Arena &arena)
{
    double *sampleWeight = arena.array<double>(settings.sampleCount);
    double *classTotal = arena.array<double>(settings.classCount);
    PresortWork presort = makePresortWork(settings.sampleCount, arena);
    weightSamples(data, settings.sampleCount, settings.classCount, sampleWeight, classTotal);
    double totalWeight = 0.0;
    for (int k = 0; k < settings.classCount; k++)
        totalWeight += classTotal[k];
    // Variables ranked past the reach can enter no list, so a cut on them would not help.
    int reach = settings.drawnLists() ? settings.topVarCount : settings.varsPerTree;
    for (int r = 0; r < reach; r++)
        if (rootSplitsOn(store, rankedVar[r], presort, sampleWeight, totalWeight))
            return true;
    return false;
}

} // namespace quill
