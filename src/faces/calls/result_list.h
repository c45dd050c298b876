#ifndef QUILL_RESULT_LIST_H
#define QUILL_RESULT_LIST_H

#include <Rinternals.h>
#include "core/tree/node_arrays.h"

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
    // The nodes of treeCount trees, as the R functions read a forest (six
    // results).
    NodeArrays addNodeArrays(int capacity, long treeCount)
    {
        const long slots = capacity * treeCount;
        int *nodeState = addInts("node_state", slots);
        int *splitVar = addInts("split_var", slots);
        int *childNode = addInts("child_node", 2 * slots);
        int *terminalClass = addInts("terminal_class", slots);
        double *splitValue = addDoubles("split_value", slots);
        int *missingLeft = addInts("missing_left", slots);
        return NodeArrays{nodeState,  splitVar, childNode,  terminalClass,
                          splitValue, capacity, missingLeft};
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
