/*
 * Turns an R description of columns into a ColumnSource and reports failed reads of one. A bare
 * matrix goes straight to the matrix source; a list is dispatched on its kind, and its optional
 * rows are checked against the number of rows stored and converted to 0-based positions. Row lists
 * are placed in the caller's arena, so a source is usable only as long as that arena.
 */
#include <cstring>
#include "faces/calls/call_args.h"
#include "faces/common/r_hooks.h"
#include "faces/screen/column_storage.h"
#include "faces/screen/file_column_source.h"
#include "faces/screen/r_column_source.h"
#include "faces/screen/sparse_column_source.h"

namespace quill {

namespace {

// Gives the first element of that name, or R_NilValue when there is none, so a list without the
// element is treated like one that holds NULL. The type test matters because an unnamed list has
// NULL for its names.
SEXP element(SEXP storage, const char *name)
{
    SEXP names = Rf_getAttrib(storage, R_NamesSymbol);
    if (TYPEOF(names) == STRSXP)
        for (R_xlen_t i = 0; i < XLENGTH(storage); i++)
            if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0)
                return VECTOR_ELT(storage, i);
    return R_NilValue;
}

const char *kindOf(SEXP storage)
{
    SEXP kind = element(storage, "kind");
    return TYPEOF(kind) == STRSXP && XLENGTH(kind) == 1 ? CHAR(STRING_ELT(kind, 0)) : "";
}

// Without a list of rows, the null pointer stands for all stored rows in order.
SourceRows sourceRows(SEXP given, long stored, Arena &arena, const char *arg)
{
    SourceRows rows = {nullptr, static_cast<int>(stored), stored};
    if (stored > 2147483647L)
        callError("%s: has more rows than a native call can take", arg);
    if (given == R_NilValue)
        return rows;
    if (TYPEOF(given) != INTSXP)
        callError("%s: the rows to read must be whole numbers", arg);
    const int count = LENGTH(given);
    int *kept = arena.array<int>(count);
    for (int k = 0; k < count; k++) {
        const int r = INTEGER(given)[k];
        // kept holds 0-based rows, so kept[k - 1] + 1 is the previous row as R numbers it. For
        // rows 2, 5, 5 the third compares 5 <= 5 and is refused: repeats are errors as well as
        // descents.
        if (r == NA_INTEGER || r < 1 || r > stored || (k > 0 && r <= kept[k - 1] + 1))
            callError("%s: the rows to read must be ascending row numbers", arg);
        kept[k] = r - 1;
    }
    rows.rows = kept;
    rows.count = count;
    return rows;
}

} // namespace

ColumnSource columnSourceOf(SEXP storage, int wanted, Arena &arena, const char *arg)
{
    if (TYPEOF(storage) != VECSXP)
        return rMatrixSource(storage, sourceRows(R_NilValue, rMatrixRows(storage, arg), arena, arg),
                             wanted, SOURCE_BLOCK_BYTES, arena, arg);
    const char *kind = kindOf(storage);
    SEXP rows = element(storage, "rows");
    if (std::strcmp(kind, "matrix") == 0) {
        SEXP values = element(storage, "values");
        return rMatrixSource(values, sourceRows(rows, rMatrixRows(values, arg), arena, arg),
                             wanted, SOURCE_BLOCK_BYTES, arena, arg);
    }
    if (std::strcmp(kind, "file") == 0)
        return fileSource(storage, sourceRows(rows, fileRows(storage, arg), arena, arg), wanted,
                          SOURCE_BLOCK_BYTES, arena, arg);
    if (std::strcmp(kind, "sparse") == 0)
        return sparseSource(storage, sourceRows(rows, sparseRows(storage, arg), arena, arg), wanted,
                            SOURCE_BLOCK_BYTES, arena, arg);
    // Nothing is returned after this, so callError() must not come back.
    callError("%s: must be a numeric, integer or logical matrix, or a description of "
              "columns in a file or a sparse matrix",
              arg);
}

void raiseSourceFailure(const Failure &failure, SEXP storage, const char *arg)
{
    // Other kinds of failure have nothing to do with the storage and get the general message.
    if (failure.kind != UNREADABLE_COLUMNS)
        raiseFailure(failure, false);
    // element() works on lists only, so a bare matrix is kept away from it.
    SEXP path = TYPEOF(storage) == VECSXP ? element(storage, "path") : R_NilValue;
    const int error = fileReadError();
    // failure.attempts carries the 0-based column here: 41 is reported as column 42. An error
    // number of 0 means the system reported no fault, so the message says the file ended early.
    callError("%s: could not read column %d and the next of its backing file %s (%s)", arg,
              failure.attempts + 1, TYPEOF(path) == STRSXP ? CHAR(STRING_ELT(path, 0)) : "?",
              error ? std::strerror(error) : "it ends before them: has it been shortened?");
}

} // namespace quill
