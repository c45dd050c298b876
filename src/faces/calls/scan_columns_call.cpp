// One pass over a borrowed matrix for the checks of the R functions: which
// columns hold a value that is not finite (an infinite one, or a missing
// cell: NA or NaN), how many cells of each column are missing, and which
// columns take at most one value in the cells that are not.
#include <cmath>
#include "faces/calls/call_args.h"
#include "faces/package_entries.h"

namespace {

// Columns named in the refusal of non-finite data: a message lists a few.
const int LISTED_NON_FINITE = 6;

// The first listed columns of a flag, as an integer vector.
struct ColumnList {
    SEXP columns;
    int listed;
    void note(bool flagged, int v)
    {
        if (flagged && listed < LISTED_NON_FINITE)
            INTEGER(columns)[listed++] = v + 1;
    }
    SEXP result() const { return Rf_lengthgets(columns, listed); }
};

ColumnList newColumnList()
{
    return ColumnList{Rf_allocVector(INTSXP, LISTED_NON_FINITE), 0};
}

} // namespace

extern "C" SEXP quill_scan_columns(SEXP x)
{
    using namespace quill;
    DataMatrix data = borrowedMatrix(x, R_NilValue, nullptr, "x");
    const int n = data.sampleCount, V = data.varCount;
    ColumnList nonFinite = newColumnList();
    PROTECT(nonFinite.columns);
    ColumnList infinite = newColumnList();
    PROTECT(infinite.columns);
    SEXP missing = PROTECT(Rf_allocVector(INTSXP, V));
    SEXP constant = PROTECT(Rf_allocVector(LGLSXP, V));
    for (int v = 0; v < V; v++) {
        const double *column = data.values + data.columnOffset(v);
        int first = 0;
        while (first < n && std::isnan(column[first]))
            first++;
        const double value = first < n ? column[first] : 0.0;
        // Without early exits, so that the loop vectorises.
        int finite = 1, unbounded = 0, absent = first, single = 1;
        for (int s = first; s < n; s++) {
            const double cell = column[s];
            finite &= std::isfinite(cell);
            unbounded |= std::isinf(cell);
            absent += cell != cell;
            single &= (cell == value) | (cell != cell);
        }
        INTEGER(missing)[v] = absent;
        LOGICAL(constant)[v] = single;
        nonFinite.note(!finite || first > 0, v);
        infinite.note(unbounded, v);
    }
    SEXP result = PROTECT(Rf_allocVector(VECSXP, 4));
    SET_VECTOR_ELT(result, 0, nonFinite.result());
    SET_VECTOR_ELT(result, 1, constant);
    SET_VECTOR_ELT(result, 2, infinite.result());
    SET_VECTOR_ELT(result, 3, missing);
    SEXP names = PROTECT(Rf_allocVector(STRSXP, 4));
    SET_STRING_ELT(names, 0, Rf_mkChar("non_finite"));
    SET_STRING_ELT(names, 1, Rf_mkChar("constant"));
    SET_STRING_ELT(names, 2, Rf_mkChar("infinite"));
    SET_STRING_ELT(names, 3, Rf_mkChar("missing"));
    Rf_setAttrib(result, R_NamesSymbol, names);
    UNPROTECT(6);
    return result;
}
