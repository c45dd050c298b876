/*
 * Expands blocks of a compressed column matrix into dense doubles as they are asked for.
 * sparseSource finds the parts of the R list by name, checks them, and leaves pointers to them in
 * an arena struct that densify receives as its context. densify checks nothing itself, so it
 * relies on those checks, and the list must stay alive and unchanged while the source is in use.
 */
#include <cstring>
#include "faces/calls/call_args.h"
#include "faces/screen/sparse_column_source.h"

namespace quill {

namespace {

struct SparseColumns {
    const int *cellRow, *columnStart;
    const double *value;
    const int *kept; // per stored row: its place among the rows read, or -1
    int rowCount;
};

// With column starts {0, 2, 3}, cell rows {0, 2, 1} and values {5, 6, 7} over 3 rows, columns 0
// and 1 come out as 5, 0, 6 and 0, 7, 0.
const double *densify(const void *context, int first, int count, double *scratch)
{
    const SparseColumns &m = *static_cast<const SparseColumns *>(context);
    const long n = m.rowCount;
    // The scratch may still hold an earlier block, and the loop below writes the stored cells
    // only.
    for (long i = 0; i < n * count; i++)
        scratch[i] = 0.0;
    for (int j = 0; j < count; j++) {
        double *column = scratch + j * n;
        for (int e = m.columnStart[first + j]; e < m.columnStart[first + j + 1]; e++) {
            const int row = m.kept ? m.kept[m.cellRow[e]] : m.cellRow[e];
            if (row >= 0)
                column[row] = m.value[e];
        }
    }
    return scratch;
}

SEXP slotOf(SEXP storage, const char *name, const char *arg)
{
    SEXP names = Rf_getAttrib(storage, R_NamesSymbol);
    for (R_xlen_t i = 0; i < XLENGTH(storage); i++)
        if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0)
            return VECTOR_ELT(storage, i);
    callError("%s: its sparse description lacks %s", arg, name);
}

} // namespace

long sparseRows(SEXP storage, const char *arg)
{
    return Rf_asInteger(slotOf(storage, "nrow", arg));
}

ColumnSource sparseSource(SEXP storage, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                          const char *arg)
{
    const int nrow = Rf_asInteger(slotOf(storage, "nrow", arg));
    const int ncol = Rf_asInteger(slotOf(storage, "ncol", arg));
    SEXP i = slotOf(storage, "i", arg), p = slotOf(storage, "p", arg), x = slotOf(storage, "x", arg);
    // The order matters: INTEGER(p)[ncol] is read only once p is known to be an integer vector of
    // ncol + 1 entries.
    if (nrow == NA_INTEGER || ncol == NA_INTEGER || TYPEOF(i) != INTSXP ||
        TYPEOF(p) != INTSXP || TYPEOF(x) != REALSXP || XLENGTH(p) != ncol + 1L ||
        XLENGTH(i) != XLENGTH(x) || INTEGER(p)[0] != 0 || INTEGER(p)[ncol] != XLENGTH(x))
        callError("%s: its sparse description is not a compressed column matrix", arg);
    // Pointers that start at 0, end at the number of values and never decrease keep densify's
    // inner loop within the stored cells.
    for (int c = 0; c < ncol; c++)
        if (INTEGER(p)[c + 1] < INTEGER(p)[c])
            callError("%s: its column pointers decrease at column %d", arg, c + 1);
    // densify uses these rows as indices into kept and into the column it fills.
    for (R_xlen_t e = 0; e < XLENGTH(i); e++)
        if (INTEGER(i)[e] < 0 || INTEGER(i)[e] >= nrow)
            callError("%s: its stored cell %lld lies outside rows 1..%d", arg,
                      static_cast<long long>(e + 1), nrow);
    SparseColumns *m = arena.array<SparseColumns>(1);
    m->cellRow = INTEGER(i);
    m->columnStart = INTEGER(p);
    m->value = REAL(x);
    m->rowCount = rows.count;
    m->kept = nullptr;
    if (!rows.all()) {
        // With 5 stored rows and rows {1, 4} read, the map is -1, 0, -1, -1, 1: a cell of row 4
        // lands in place 1 and one of row 2 is dropped.
        int *kept = arena.array<int>(nrow);
        for (int r = 0; r < nrow; r++)
            kept[r] = -1;
        for (int k = 0; k < rows.count; k++)
            kept[rows.rows[k]] = k;
        m->kept = kept;
    }
    ColumnSource source;
    source.read = &densify;
    source.context = m;
    source.sampleCount = rows.count;
    source.columnCount = ncol;
    // Only the rows read take up scratch, so the stored row count does not enter.
    source.scratchPerColumn = rows.count;
    source.maxBlock = blockWithin(source.scratchPerColumn, wanted, blockBytes);
    return source;
}

} // namespace quill
