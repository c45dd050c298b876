/*
 * Turns the columns of an R matrix into blocks of doubles for the screen's workers. rMatrixSource
 * checks x, notes its storage and the rows wanted in a struct held by the arena, and picks one of
 * three readers by cell type and by whether every row is kept. The workers then call that reader
 * with the struct as context; it only reads the struct and writes to the scratch it is given. The
 * pointers lead into x itself, so x and the arena must outlive the source.
 */
#include <cmath>
#include "faces/calls/call_args.h"
#include "faces/screen/r_column_source.h"

namespace quill {

namespace {

// Where an R matrix's columns are read from by the screen's workers,
// which never touch R: the matrix's own storage, found on R's thread.
struct RMatrixColumns {
    const double *doubles; // a double matrix
    const int *whole;      // or an integer or logical matrix
    SourceRows rows;
};

const double *readInPlace(const void *context, int first, int, double *)
{
    const RMatrixColumns &m = *static_cast<const RMatrixColumns *>(context);
    return m.doubles + first * m.rows.stored;
}

// Packs the kept rows: with 3 stored rows and rows {0, 2}, column first fills scratch[0..1] from
// its cells 0 and 2, and the next column starts at scratch[2].
const double *gatherDoubles(const void *context, int first, int count, double *scratch)
{
    const RMatrixColumns &m = *static_cast<const RMatrixColumns *>(context);
    for (int j = 0; j < count; j++) {
        const double *from = m.doubles + (first + j) * m.rows.stored;
        double *to = scratch + static_cast<long>(j) * m.rows.count;
        for (int i = 0; i < m.rows.count; i++)
            to[i] = from[m.rows.rows[i]];
    }
    return scratch;
}

// NA_INTEGER is also R's logical NA.
inline double wholeValue(int value)
{
    // NA_INTEGER is the smallest int, so a plain cast would pass it on as the number -2147483648.
    return value == NA_INTEGER ? NAN : static_cast<double>(value);
}

const double *convertWhole(const void *context, int first, int count, double *scratch)
{
    const RMatrixColumns &m = *static_cast<const RMatrixColumns *>(context);
    const int *from = m.whole + first * m.rows.stored;
    if (m.rows.all()) {
        const long cells = count * m.rows.stored;
        for (long i = 0; i < cells; i++)
            scratch[i] = wholeValue(from[i]);
        return scratch;
    }
    for (int j = 0; j < count; j++) {
        const int *column = from + j * m.rows.stored;
        double *to = scratch + static_cast<long>(j) * m.rows.count;
        for (int i = 0; i < m.rows.count; i++)
            to[i] = wholeValue(column[m.rows.rows[i]]);
    }
    return scratch;
}

} // namespace

long rMatrixRows(SEXP x, const char *arg)
{
    const int type = TYPEOF(x);
    if (!Rf_isMatrix(x) || (type != REALSXP && type != INTSXP && type != LGLSXP))
        callError("%s: must be a numeric, integer or logical matrix", arg);
    return INTEGER(Rf_getAttrib(x, R_DimSymbol))[0];
}

ColumnSource rMatrixSource(SEXP x, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                           const char *arg)
{
    // Called for its checks alone: the pointers below rely on x being one of the three types.
    rMatrixRows(x, arg);
    const int type = TYPEOF(x);
    RMatrixColumns *columns = arena.array<RMatrixColumns>(1);
    columns->doubles = type == REALSXP ? REAL(x) : nullptr;
    columns->whole = type == INTSXP ? INTEGER(x) : type == LGLSXP ? LOGICAL(x) : nullptr;
    columns->rows = rows;
    const bool inPlace = type == REALSXP && rows.all();
    ColumnSource source;
    source.read = inPlace ? &readInPlace : type == REALSXP ? &gatherDoubles : &convertWhole;
    source.context = columns;
    source.sampleCount = rows.count;
    source.columnCount = INTEGER(Rf_getAttrib(x, R_DimSymbol))[1];
    // A block read in place needs no scratch, and 0 here makes blockWithin return wanted instead
    // of dividing by it.
    source.scratchPerColumn = inPlace ? 0 : rows.count;
    source.maxBlock = blockWithin(source.scratchPerColumn, wanted, blockBytes);
    return source;
}

} // namespace quill
