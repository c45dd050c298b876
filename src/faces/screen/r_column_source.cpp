#include <cmath>
#include "faces/calls/call_args.h"
#include "faces/screen/r_column_source.h"

namespace quill {

namespace {

const double *readInPlace(const void *context, int first, int, double *)
{
    const RMatrixColumns &m = *static_cast<const RMatrixColumns *>(context);
    return m.doubles + first * m.sampleCount;
}

// NA_INTEGER is also R's logical NA.
const double *readConverted(const void *context, int first, int count, double *scratch)
{
    const RMatrixColumns &m = *static_cast<const RMatrixColumns *>(context);
    const int *from = m.whole + first * m.sampleCount;
    const long cells = count * m.sampleCount;
    for (long i = 0; i < cells; i++)
        scratch[i] = from[i] == NA_INTEGER ? NAN : static_cast<double>(from[i]);
    return scratch;
}

} // namespace

ColumnSource rMatrixSource(SEXP x, int maxBlock, RMatrixColumns &columns, const char *arg)
{
    const int type = TYPEOF(x);
    if (!Rf_isMatrix(x) || (type != REALSXP && type != INTSXP && type != LGLSXP))
        callError("%s: must be a numeric, integer or logical matrix", arg);
    SEXP dims = Rf_getAttrib(x, R_DimSymbol);
    columns.sampleCount = INTEGER(dims)[0];
    columns.doubles = type == REALSXP ? REAL(x) : nullptr;
    columns.whole = type == INTSXP ? INTEGER(x) : type == LGLSXP ? LOGICAL(x) : nullptr;
    ColumnSource source;
    source.read = type == REALSXP ? &readInPlace : &readConverted;
    source.context = &columns;
    source.sampleCount = INTEGER(dims)[0];
    source.columnCount = INTEGER(dims)[1];
    source.inPlace = type == REALSXP;
    source.maxBlock = maxBlock < 1 ? 1 : maxBlock;
    return source;
}

} // namespace quill
