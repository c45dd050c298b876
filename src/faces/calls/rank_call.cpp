// The ranking of a weight or score vector as the procedures rank it: by
// decreasing value, equal values in the order R's heapsort leaves them.
#include "core/procedures/stability_check.h"
#include "faces/calls/call_args.h"
#include "faces/common/r_arena.h"
#include "faces/package_entries.h"

extern "C" SEXP quill_rank_weights(SEXP values)
{
    using namespace quill;
    if (TYPEOF(values) != REALSXP)
        callError("the values to rank must be doubles");
    const int count = LENGTH(values);
    Arena arena = rTransientArena();
    double *keys = arena.array<double>(count);
    SEXP ranking = PROTECT(Rf_allocVector(INTSXP, count));
    rankByWeight(REAL(values), count, keys, INTEGER(ranking));
    for (int i = 0; i < count; i++)
        INTEGER(ranking)[i]++;
    UNPROTECT(1);
    return ranking;
}
