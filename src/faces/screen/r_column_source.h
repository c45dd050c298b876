#ifndef QUILL_R_COLUMN_SOURCE_H
#define QUILL_R_COLUMN_SOURCE_H

#include <Rinternals.h>
#include "core/screen/column_source.h"

namespace quill {

// Where an R matrix's columns are read from by the screen's workers,
// which never touch R: the matrix's own storage, found on R's thread.
struct RMatrixColumns {
    const double *doubles; // a double matrix, read in place
    const int *whole;      // or an integer or logical matrix, converted by block
    long sampleCount;
};

// A column source over an R matrix with samples in rows: a double matrix
// read in place (a block is a pointer into it), an integer or logical one
// converted a block at a time into the caller's scratch of at most
// maxBlock columns (NA to NaN). columns holds the storage pointers and
// must outlive the source. Stops with an R error naming arg for any other
// kind of x.
ColumnSource rMatrixSource(SEXP x, int maxBlock, RMatrixColumns &columns, const char *arg);

} // namespace quill

#endif
