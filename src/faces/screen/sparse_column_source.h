#ifndef QUILL_SPARSE_COLUMN_SOURCE_H
#define QUILL_SPARSE_COLUMN_SOURCE_H

#include <Rinternals.h>
#include "core/common/arena.h"
#include "core/screen/column_source.h"
#include "faces/screen/source_rows.h"

namespace quill {

// A column source over a sparse matrix in compressed column form (the
// slots of a Matrix dgCMatrix): a block is made dense in the caller's
// scratch, zeros where the matrix stores nothing, so the data are never
// dense as a whole. storage (a list made by the R functions) gives i (0-based
// rows of the stored cells, column after column), p (where each column's
// cells start in i, ncol + 1 of them), x (their values), nrow and ncol.
ColumnSource sparseSource(SEXP storage, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                          const char *arg);

// The stored rows of the matrix of storage.
long sparseRows(SEXP storage, const char *arg);

} // namespace quill

#endif
