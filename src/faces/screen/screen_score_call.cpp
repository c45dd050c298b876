// The scores of a screen run in parts: its figures joined in column order
// and scored at once, as a screen of every column at once scores them (the
// Gini score shrinks towards the mean gain of all of them).
#include "core/procedures/variable_statistics.h"
#include "faces/calls/call_args.h"
#include "faces/package_entries.h"

extern "C" SEXP quill_screen_score(SEXP listings, SEXP errorSum, SEXP giniSum, SEXP gini)
{
    using namespace quill;
    const R_xlen_t count = XLENGTH(listings);
    VariableStatistics statistics = {};
    statistics.listings = const_cast<int *>(intVector(listings, count, "listings"));
    statistics.errorSum = const_cast<double *>(doubleVector(errorSum, count, "error_sum"));
    statistics.giniSum = const_cast<double *>(doubleVector(giniSum, count, "gini_sum"));
    statistics.scoreKind = Rf_asLogical(gini) == TRUE ? SCORE_GINI : SCORE_ERROR;
    SEXP score = PROTECT(Rf_allocVector(REALSXP, count));
    statistics.score = REAL(score);
    scoreVariables(statistics, static_cast<int>(count));
    UNPROTECT(1);
    return score;
}
