#ifndef QUILL_R_COLUMN_SOURCE_H
#define QUILL_R_COLUMN_SOURCE_H

#include <Rinternals.h>
#include "core/common/arena.h"
#include "core/screen/column_source.h"
#include "faces/screen/source_rows.h"

namespace quill {

// A column source over an R matrix with samples in rows: a double matrix
// read in place (a block is a pointer into it) when every row is read, else
// its rows gathered into the caller's scratch; an integer or logical one
// converted a block at a time (NA to NaN). Blocks hold at most wanted
// columns and fit in blockBytes of scratch. Stops with an R error naming
// arg for any other kind of x.
ColumnSource rMatrixSource(SEXP x, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                           const char *arg);

// The rows of a matrix with samples in rows, as a source reads them:
// stored rows, and which of them.
long rMatrixRows(SEXP x, const char *arg);

} // namespace quill

#endif
