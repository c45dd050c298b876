#include <algorithm>
#include "core/tree/sorted_layouts.h"

namespace quill {

void RowMajorLayout::beginSplit(int firstPos, int lastPos, int bestVar, int bestSplit,
                                int *goesLeft, int *nodeSamples) const
{
    for (int i = 0; i < sampleCount; i++) {
        goesLeft[i] = 0;
        moveScratch[i] = 0;
    }
    RowMajorColumn split = column(bestVar - 1);
    for (int p = firstPos; p <= bestSplit; p++)
        goesLeft[split.sample(p) - 1] = 1;
    for (int p = bestSplit + 1; p <= lastPos; p++)
        goesLeft[split.sample(p) - 1] = 0;
    std::size_t stride = static_cast<std::size_t>(varCount);
    for (int v = 0; v < varCount; v++) {
        int *order = sortOrder + v;
        int slot = firstPos - 1;
        for (int p = firstPos; p <= lastPos; p++) {
            int s = order[(p - 1) * stride];
            if (goesLeft[s - 1] == 1)
                moveScratch[slot++] = s;
        }
        for (int p = firstPos; p <= lastPos; p++) {
            int s = order[(p - 1) * stride];
            if (goesLeft[s - 1] == 0)
                moveScratch[slot++] = s;
        }
        for (int p = firstPos; p <= lastPos; p++)
            order[(p - 1) * stride] = moveScratch[p - 1];
    }
    for (int p = firstPos; p <= lastPos; p++)
        nodeSamples[p - 1] = split.sample(p);
}

void PackedLayout::beginSplit(int, int lastPos, int bestVar, int bestSplit, int leftEnd, int *,
                              int *) const
{
    if (leftEnd == bestSplit)
        return;
    // Stable for both blocks: each child lists its present samples first.
    SortedEntry *entries = columnEntries(bestVar - 1);
    std::rotate(entries + bestSplit, entries + lastPos - (leftEnd - bestSplit),
                entries + lastPos);
}

void PackedLayout::finishSplit(int firstPos, int lastPos, int bestVar, int leftEnd,
                               int *goesLeft, bool leftWaits, bool rightWaits) const
{
    if ((!leftWaits && !rightWaits) || keptCount < 2)
        return;
    const SortedEntry *split = columnEntries(bestVar - 1);
    for (int p = firstPos; p <= leftEnd; p++)
        goesLeft[split[p - 1].sample - 1] = 1;
    for (int p = leftEnd + 1; p <= lastPos; p++)
        goesLeft[split[p - 1].sample - 1] = 0;
    for (int j = 0; j < keptCount; j++) {
        SortedEntry *entries = columnEntries(keptVars[j]);
        if (entries == split)
            continue; // already left side first, each side in order
        // Every entry is written and then kept or not by its flag, which
        // keeps the walks free of hard-to-predict branches. The left side
        // is compacted in place from the front, the right side from the back;
        // when both are needed the right side waits in the scratch.
        if (leftWaits && rightWaits) {
            int left = firstPos - 1, right = 0;
            for (int p = firstPos - 1; p < lastPos; p++) {
                SortedEntry e = entries[p];
                int goes = goesLeft[e.sample - 1];
                entries[left] = e;
                scratch[right] = e;
                left += goes;
                right += 1 - goes;
            }
            for (int i = 0; i < right; i++)
                entries[leftEnd + i] = scratch[i];
        } else if (leftWaits) {
            int left = firstPos - 1;
            for (int p = firstPos - 1; p < lastPos; p++) {
                SortedEntry e = entries[p];
                entries[left] = e;
                left += goesLeft[e.sample - 1];
            }
        } else {
            int right = lastPos - 1;
            for (int p = lastPos - 1; p >= firstPos - 1; p--) {
                SortedEntry e = entries[p];
                entries[right] = e;
                right -= 1 - goesLeft[e.sample - 1];
            }
        }
    }
}

void keepColumns(PackedLayout &layout, const int *varList, int varsPerTree)
{
    layout.keptCount = 0;
    for (int e = 0; e < varsPerTree; e++) {
        int v = varList[e];
        if (layout.columnOf[v] < 0) {
            layout.columnOf[v] = layout.keptCount;
            layout.keptVars[layout.keptCount++] = v;
        }
    }
}

void releaseColumns(PackedLayout &layout)
{
    for (int j = 0; j < layout.keptCount; j++)
        layout.columnOf[layout.keptVars[j]] = -1;
    layout.keptCount = 0;
}

namespace {

// Every sample is written at the next free entry and kept or not by its
// flag: whether a sample is in the bag is as good as random, and a branch
// on it would be mispredicted a third of the time. A kept sample's rank
// goes up when a step of the order (its value went up) lies after the last
// kept sample. Packs the order's first count entries; returns how many
// were kept.
int packBySteps(SortedEntry *entries, const int *order, int count, int inBagCount,
                const int *inBag)
{
    int placed = 0, rank = 0, stepped = 1;
    for (int p = 0; p < count && placed < inBagCount; p++) {
        const int entry = order[p], s = orderedSample(entry);
        const int kept = inBag[s - 1] != 0;
        stepped |= orderStep(entry);
        rank += kept & stepped;
        stepped &= kept ^ 1;
        entries[placed].sample = s;
        entries[placed].rank = rank;
        placed += kept;
    }
    return placed;
}

// The samples that miss the variable, which the order lists last.
int packMissing(SortedEntry *entries, int placed, const int *order, int from, int sampleCount,
                int inBagCount, const int *inBag)
{
    for (int p = from; p < sampleCount && placed < inBagCount; p++) {
        const int s = orderedSample(order[p]);
        entries[placed].sample = s;
        entries[placed].rank = MISSING_RANK;
        placed += inBag[s - 1] != 0;
    }
    return placed;
}

} // namespace

int packInBagColumns(PackedLayout &layout, const ColumnStore &store, const int *inBag)
{
    const int sampleCount = store.sampleCount;
    int inBagCount = 0;
    for (int s = 0; s < sampleCount; s++)
        if (inBag[s] != 0)
            inBagCount++;
    for (int j = 0; j < layout.keptCount; j++) {
        const int v = layout.keptVars[j];
        SortedEntry *entries = layout.columnEntries(v);
        const int *order = store.orderOf(v);
        const int present = store.presentCount[v];
        const int placed = packBySteps(entries, order, present, inBagCount, inBag);
        if (present < sampleCount)
            packMissing(entries, placed, order, present, sampleCount, inBagCount, inBag);
    }
    return inBagCount;
}

} // namespace quill
