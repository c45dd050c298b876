// One pass over a borrowed matrix for the checks of the R functions: which
// columns hold a value that is not finite, and which take a single value.
#include <cmath>
#include "faces/calls/call_args.h"
#include "faces/package_entries.h"

namespace {

// Columns named in the refusal of non-finite data: a message lists a few.
const int LISTED_NON_FINITE = 6;

} // namespace

extern "C" SEXP quill_scan_columns(SEXP x)
{
    using namespace quill;
    DataMatrix data = borrowedMatrix(x, R_NilValue, nullptr, "x");
    const int n = data.sampleCount, V = data.varCount;
    SEXP nonFinite = PROTECT(Rf_allocVector(INTSXP, LISTED_NON_FINITE));
    SEXP constant = PROTECT(Rf_allocVector(LGLSXP, V));
    int listed = 0;
    for (int v = 0; v < V; v++) {
        const double *column = data.values + data.columnOffset(v);
        // Without early exits, so that the loop vectorises.
        int finite = 1, single = 1;
        const double first = column[0];
        for (int s = 0; s < n; s++) {
            finite &= std::isfinite(column[s]);
            single &= column[s] == first;
        }
        LOGICAL(constant)[v] = single;
        if (!finite && listed < LISTED_NON_FINITE)
            INTEGER(nonFinite)[listed++] = v + 1;
    }
    SEXP result = PROTECT(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(result, 0, Rf_lengthgets(nonFinite, listed));
    SET_VECTOR_ELT(result, 1, constant);
    SEXP names = PROTECT(Rf_allocVector(STRSXP, 2));
    SET_STRING_ELT(names, 0, Rf_mkChar("non_finite"));
    SET_STRING_ELT(names, 1, Rf_mkChar("constant"));
    Rf_setAttrib(result, R_NamesSymbol, names);
    UNPROTECT(4);
    return result;
}
