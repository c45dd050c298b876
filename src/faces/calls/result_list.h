#ifndef QUILL_RESULT_LIST_H
#define QUILL_RESULT_LIST_H

#include <Rinternals.h>

namespace quill {

// The named list a .Call() entry returns, filled one result at a time. The
// list is protected on creation (one PROTECT for the caller to release) and
// protects every vector added to it.
struct ResultList {
    SEXP list, names;
    int filled;
    SEXP add(const char *name, SEXP value)
    {
        SET_VECTOR_ELT(list, filled, value);
        SET_STRING_ELT(names, filled, Rf_mkChar(name));
        filled++;
        return value;
    }
    int *addInts(const char *name, R_xlen_t length)
    {
        return INTEGER(add(name, Rf_allocVector(INTSXP, length > 0 ? length : 0)));
    }
    double *addDoubles(const char *name, R_xlen_t length)
    {
        return REAL(add(name, Rf_allocVector(REALSXP, length > 0 ? length : 0)));
    }
};

inline ResultList newResultList(int count)
{
    ResultList results;
    results.list = PROTECT(Rf_allocVector(VECSXP, count));
    results.names = Rf_allocVector(STRSXP, count);
    Rf_setAttrib(results.list, R_NamesSymbol, results.names);
    results.filled = 0;
    return results;
}

} // namespace quill

#endif
