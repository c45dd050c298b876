#ifndef QUILL_SOURCE_ROWS_H
#define QUILL_SOURCE_ROWS_H

namespace quill {

// The samples a column source hands out: of every column's stored rows
// (stored of them), the rows given (0-based, ascending: a fold's training
// samples), or all of them when rows is null. Every reader gathers them as
// it reads, so a fold never copies its part of the data.
struct SourceRows {
    const int *rows;
    int count;
    long stored;
    bool all() const { return rows == nullptr; }
};

// The doubles of scratch a reader needs per column whose stored rows it
// reads whole before it keeps some: the widest block that fits in
// blockBytes, at most wanted and at least one column.
inline int blockWithin(long scratchPerColumn, int wanted, long blockBytes)
{
    if (scratchPerColumn == 0)
        return wanted;
    const long fitting = blockBytes / (scratchPerColumn * static_cast<long>(sizeof(double)));
    return fitting < 1 ? 1 : fitting < wanted ? static_cast<int>(fitting) : wanted;
}

} // namespace quill

#endif
