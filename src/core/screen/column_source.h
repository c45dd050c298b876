#ifndef QUILL_COLUMN_SOURCE_H
#define QUILL_COLUMN_SOURCE_H

namespace quill {

// The data of a screen, as the kernel reads it: blocks of consecutive
// columns, each a dense column-major block of sampleCount doubles per
// column, NaN where a value is missing. The kernel knows nothing else of
// where the columns come from, so any kind of storage (a matrix in memory,
// a file, a sparse or byte-coded matrix) is screened alike once it can hand
// out such blocks.
//
// read(context, first, count, scratch) gives columns [first, first + count)
// (0-based, within columnCount, count at most maxBlock): either a pointer
// into the source's own storage, when it holds the columns in this layout
// (read in place, scratch untouched), or scratch itself, which it fills
// (scratchPerColumn * count doubles, the caller's; a source that reads
// more than it hands out, such as some rows of a file's columns, needs more
// than sampleCount per column). It returns null when the columns cannot be
// read (a file that has gone or shrunk). Workers call it at once from their
// own threads: it must not touch R or change anything it shares.
struct ColumnSource {
    const double *(*read)(const void *context, int first, int count, double *scratch);
    const void *context;
    int sampleCount, columnCount;
    long scratchPerColumn; // 0: read never writes scratch, callers need none
    int maxBlock;          // the widest block read is asked for
};

} // namespace quill

#endif
