/*
 * Grows one-variable trees for a run of screened columns and adds up their figures. A worker first
 * gets its room from makeScreenWork, then passes it to screenVariables for one run of columns
 * after another. That function reads blocks from the source and hands each column to
 * screenVariable, which sorts it once and grows all its trees on that order. The call is only
 * read, apart from the output arrays it points to, which are written at the place of the screened
 * column.
 */
#include <cstdint>
#include "core/screen/screen_kernel.h"
#include "core/screen/screen_streams.h"

namespace quill {

namespace {

// Copies one tree's draws into row slot of call.bagCounts, a table with sampleCount entries per
// row.
template <class Index>
void keepBagCounts(const ScreenCall<Index> &call, const LaneBag<Index> &bag, long slot)
{
    const int n = call.settings.sampleCount;
    int *out = call.bagCounts + slot * n;
    for (int s = 0; s < n; s++)
        out[s] = bag.count[s];
}

// Variable `entry` of call.columns, whose values are column: its trees and
// their figures.
template <class Index>
bool screenVariable(const ScreenCall<Index> &call, ScreenWork<Index> &work, int entry,
                    const double *column)
{
    const ScreenSettings &z = call.settings;
    // The streams are keyed by the number in the whole data, not in the source: with columnBase
    // 1000, source column 3 draws from the streams of column 1003.
    const int c = call.columnBase + call.columns[entry];
    sortColumn(column, call.classOf, z.sampleCount, work.order);
    int listings = 0;
    double errorSum = 0.0, giniSum = 0.0;
    for (int t = 0; t < z.treeCount; t++) {
        // A shared bag is chosen by tree number alone; otherwise work.bag is refilled for every
        // tree, so its counts must be kept before the next draw.
        const LaneBag<Index> *bag = call.sharedBags ? call.sharedBags + t : &work.bag;
        if (!call.sharedBags) {
            TreeStream stream = bagStream(call.key, c, t);
            if (!drawLaneBag(stream, call.classOf, z.sampleCount, z.classCount, work.draws,
                             work.bag))
                return false;
            // Rows run by variable, then by tree: with 100 trees, tree 5 of entry 2 goes to row
            // 205. Shared bags are not written here, since drawSharedBags has already stored them
            // once.
            if (call.bagCounts)
                keepBagCounts(call, work.bag, static_cast<long>(entry) * z.treeCount + t);
        }
        TreeStream ties = tieStream(call.key, c, t);
        const LaneTree tree =
            growLaneTree(work.order.order, call.classOf, *bag, call.rules, work.lane, ties);
        // A tree that could not split its root adds to neither sum, so the sums go with listings
        // and not with treeCount.
        if (tree.split) {
            listings++;
            errorSum += tree.error;
            giniSum += tree.gini;
        }
    }
    call.listings[entry] = listings;
    call.errorSum[entry] = errorSum;
    call.giniSum[entry] = giniSum;
    return true;
}

} // namespace

template <class Index>
ScreenWork<Index> makeScreenWork(const ScreenCall<Index> &call, Arena &arena)
{
    const int n = call.settings.sampleCount, K = call.settings.classCount;
    ScreenWork<Index> work;
    work.order = makeOrderWork<Index>(n, arena);
    work.lane = makeLaneWork<Index>(n, K, arena);
    work.bag = makeLaneBag<Index>(n, K, arena);
    work.draws = arena.array<int>(n);
    work.block = call.source.scratchPerColumn == 0
                     ? nullptr
                     : arena.array<double>(call.source.scratchPerColumn * call.source.maxBlock,
                                           false);
    return work;
}

template <class Index>
Failure screenVariables(const ScreenCall<Index> &call, ScreenWork<Index> &work, int first,
                        int count)
{
    const ColumnSource &source = call.source;
    // Held as long so that a column's offset within the block is not computed in int.
    const long n = source.sampleCount;
    const double *block = nullptr;
    int blockFirst = 0, blockCount = 0;
    for (int e = first; e < first + count; e++) {
        const int c = call.columns[e];
        // Columns 3, 4 and 9 with maxBlock 4: the first read covers 3 to 6 and also serves 4,
        // while 9 lies past it and causes a read of its own.
        if (!block || c < blockFirst || c >= blockFirst + blockCount) {
            // The block reaches to the last column of these variables, or as
            // far as the source reads at once.
            const int last = call.columns[first + count - 1];
            // When the columns are not ascending, the last one may lie before c; the block then
            // holds c alone.
            const int span = last >= c ? last - c + 1 : 1;
            blockCount = span < source.maxBlock ? span : source.maxBlock;
            blockFirst = c;
            block = source.read(source.context, blockFirst, blockCount, work.block);
            if (!block)
                return Failure{UNREADABLE_COLUMNS, blockFirst};
        }
        if (!screenVariable(call, work, e, block + (c - blockFirst) * n))
            return Failure{NO_BOOTSTRAP_SAMPLE, MAX_BAG_TRIES};
    }
    return noFailure();
}

template ScreenWork<std::uint16_t> makeScreenWork<std::uint16_t>(
    const ScreenCall<std::uint16_t> &, Arena &);
template ScreenWork<std::uint32_t> makeScreenWork<std::uint32_t>(
    const ScreenCall<std::uint32_t> &, Arena &);
template Failure screenVariables<std::uint16_t>(const ScreenCall<std::uint16_t> &,
                                                ScreenWork<std::uint16_t> &, int, int);
template Failure screenVariables<std::uint32_t>(const ScreenCall<std::uint32_t> &,
                                                ScreenWork<std::uint32_t> &, int, int);

} // namespace quill
