#ifndef QUILL_SORTED_LAYOUTS_H
#define QUILL_SORTED_LAYOUTS_H

#include <cstddef>
#include "core/tree/column_store.h"

namespace quill {

// Two layouts of a tree's working sort order. Both answer the same three
// questions of the tree grower: which sample stands at a position of a
// variable's column, what its value rank is, and how to partition a node's
// range of the columns they keep. Positions are 1-based.

// A node's samples listed by position (1-based).
struct NodeSampleList {
    const int *samples;
    int sample(int position) const { return samples[position - 1]; }
};

// The full row-major order: one row per position, one column per variable,
// every column kept. Ranks are looked up by sample in the row-major rank
// matrix. This is the reference layout that R and C callers hand to the
// exported routines (findbestsplit, buildtree, movedata, classForest); the
// procedures grow their trees on the packed layout below.
struct RowMajorColumn {
    const int *order; // the variable's first entry; rows are stride apart
    const int *ranks;
    std::size_t stride;
    int sample(int position) const
    {
        return order[static_cast<std::size_t>(position - 1) * stride];
    }
    int rank(int position) const
    {
        return ranks[static_cast<std::size_t>(sample(position) - 1) * stride];
    }
};

struct RowMajorLayout {
    int *sortOrder;
    const int *valueRank;
    int varCount;
    int sampleCount;
    int *moveScratch; // one entry per position
    RowMajorColumn column(int variable) const
    {
        RowMajorColumn c = {sortOrder + variable, valueRank + variable,
                            static_cast<std::size_t>(varCount)};
        return c;
    }
    int sampleAt(int variable, int position) const { return column(variable).sample(position); }
    // The exported routines take complete data only.
    int missingCount(int, int, int) const { return 0; }
    // Partitions every column of the node at once (see movedata): callers of
    // the exported routines see the whole rearranged order.
    void beginSplit(int firstPos, int lastPos, int bestVar, int bestSplit, int *goesLeft,
                    int *nodeSamples) const;
    // The grower's call: the left side ends at the cut.
    void beginSplit(int firstPos, int lastPos, int bestVar, int bestSplit, int, int *goesLeft,
                    int *nodeSamples) const
    {
        beginSplit(firstPos, lastPos, bestVar, bestSplit, goesLeft, nodeSamples);
    }
    // The node's samples by position once it is split: those beginSplit listed.
    NodeSampleList splitSamples(int, const int *nodeSamples) const
    {
        return NodeSampleList{nodeSamples};
    }
    void finishSplit(int, int, int, int, int *, bool, bool) const {}
};

// A compact working copy of only the columns a tree may split on: each kept
// column's in-bag samples in ascending order, each with its value rank beside
// it, so that the split search and the partition read contiguous memory.
// The samples that miss the variable follow the others in every node's
// range, in sample order, with the rank MISSING_RANK.
struct SortedEntry {
    int sample;
    int rank;
};

const int MISSING_RANK = 0x7fffffff;

struct PackedColumn {
    const SortedEntry *entries;
    int sample(int position) const { return entries[position - 1].sample; }
    int rank(int position) const { return entries[position - 1].rank; }
};

struct PackedLayout {
    SortedEntry *entries;    // keptCount columns of columnLength entries
    SortedEntry *scratch;    // columnLength entries
    int columnLength;        // room per column: the number of samples
    int *columnOf;           // variable -> kept column, -1 when not kept
    int *keptVars;           // the kept variables, in order of first use
    int keptCount;
    SortedEntry *columnEntries(int variable) const
    {
        return entries + static_cast<std::size_t>(columnOf[variable]) * columnLength;
    }
    PackedColumn column(int variable) const
    {
        PackedColumn c = {columnEntries(variable)};
        return c;
    }
    int sampleAt(int variable, int position) const { return column(variable).sample(position); }
    // How many of the node's samples at positions firstPos..lastPos miss the
    // variable: the last of them tells whether any does.
    int missingCount(int variable, int firstPos, int lastPos) const
    {
        const SortedEntry *e = columnEntries(variable);
        int p = lastPos;
        while (p >= firstPos && e[p - 1].rank == MISSING_RANK)
            p--;
        return lastPos - p;
    }
    // The split column lists the node's samples left side first once the
    // samples that miss its variable follow the cut when they go left
    // (leftEnd past bestSplit); when they go right they are in place.
    void beginSplit(int firstPos, int lastPos, int bestVar, int bestSplit, int leftEnd, int *,
                    int *) const;
    PackedColumn splitSamples(int bestVar, const int *) const { return column(bestVar - 1); }
    // Flags the node's samples by side and partitions the other kept columns
    // by the flags for the children that will be searched: the ranges of
    // leaves are never read again, and a tree of one column has nothing to
    // partition.
    void finishSplit(int firstPos, int lastPos, int bestVar, int leftEnd, int *goesLeft,
                     bool leftWaits, bool rightWaits) const;
};

// Keeps the distinct variables of varList (columnOf must hold -1 for every
// variable on entry; releaseColumns restores that).
void keepColumns(PackedLayout &layout, const int *varList, int varsPerTree);
void releaseColumns(PackedLayout &layout);

// Fills the kept columns from the store's presorted orders (every kept
// variable sorted), keeping the samples flagged in inBag in their ascending
// order, each with its dense rank among them (those that miss the variable
// last, with MISSING_RANK); returns their number.
int packInBagColumns(PackedLayout &layout, const ColumnStore &store, const int *inBag);

} // namespace quill

#endif
