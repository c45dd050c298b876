#ifndef QUILL_COLUMN_STORAGE_H
#define QUILL_COLUMN_STORAGE_H

#include <Rinternals.h>
#include "core/common/arena.h"
#include "core/common/failure.h"
#include "core/screen/column_source.h"

namespace quill {

// Each worker's scratch for the blocks it reads holds about this many bytes.
const long SOURCE_BLOCK_BYTES = 1L << 22;

// The column source an R description gives: an R matrix itself, or a list
// whose `kind` is "matrix" (its `values`), "file" (see fileSource) or
// "sparse" (see sparseSource), whose `rows`, when not NULL, are the 1-based
// samples read (ascending). Blocks hold at most wanted columns. Stops with
// an R error naming arg when storage describes nothing readable.
ColumnSource columnSourceOf(SEXP storage, int wanted, Arena &arena, const char *arg);

// Stops with the R error for a failed run on storage's columns: the file and
// columns for a block that could not be read, else raiseFailure's.
[[noreturn]] void raiseSourceFailure(const Failure &failure, SEXP storage, const char *arg);

} // namespace quill

#endif
