#ifndef QUILL_FILE_COLUMN_SOURCE_H
#define QUILL_FILE_COLUMN_SOURCE_H

#include <Rinternals.h>
#include "core/common/arena.h"
#include "core/screen/column_source.h"
#include "faces/screen/source_rows.h"

namespace quill {

// A column source over a file that holds a matrix column after column
// without gaps or header (a bigstatsr FBM's backing file, a file-backed
// bigmemory matrix): every read opens the file, reads the bytes of its
// columns at their 64-bit offset and decodes them into the caller's
// scratch, so the workers read at once without sharing anything and no
// file stays open when a call is left early. storage (a list made by the R
// functions) gives
//   path   the file
//   type   "f64", "f32", "i32", "i16", "i8", "u16" or "u8", the stored cell
//   nrow, ncol  its stored rows and columns
//   na     the stored whole number that means a missing cell, or NULL for none
//   float_na  whether the float with the bits of FLT_MIN means missing
//   code   NULL, or for "u8" the 256 values its bytes stand for
// Missing cells read as R's NA. The file is checked to hold every cell.
ColumnSource fileSource(SEXP storage, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                        const char *arg);

// The system's error number of the last block that could not be read (0:
// the file ended before it).
int fileReadError();

// The stored rows of the file of storage.
long fileRows(SEXP storage, const char *arg);

} // namespace quill

#endif
