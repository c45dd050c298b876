// One pass over the columns for the checks of the R functions: which
// columns hold a value that is not finite (an infinite one, or a missing
// cell: NA or NaN), how many cells of each column are missing, and which
// columns take at most one value in the cells that are not. The columns
// are read as the screen reads them: a matrix in place, any other column
// source a block at a time on `threads` workers (an element of its
// description; one for a bare matrix).
#include <cstring>
#include "core/screen/source_scan.h"
#include "faces/calls/call_args.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/thread_pool.h"
#include "faces/package_entries.h"
#include "faces/screen/column_storage.h"

namespace {

// Columns named in the refusal of non-finite data: a message lists a few.
const int LISTED_NON_FINITE = 6;

// Columns a worker reads at once.
const int SCANNED_BLOCK = 256;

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

int scanThreads(SEXP x)
{
    if (TYPEOF(x) != VECSXP)
        return 1;
    SEXP names = Rf_getAttrib(x, R_NamesSymbol);
    for (R_xlen_t i = 0; i < XLENGTH(x); i++)
        if (std::strcmp(CHAR(STRING_ELT(names, i)), "threads") == 0)
            return Rf_asInteger(VECTOR_ELT(x, i)) > 1 ? Rf_asInteger(VECTOR_ELT(x, i)) : 1;
    return 1;
}

} // namespace

extern "C" SEXP quill_scan_columns(SEXP x)
{
    using namespace quill;
    Arena arena = rTransientArena();
    ColumnSource source = columnSourceOf(x, SCANNED_BLOCK, arena, "x");
    const int V = source.columnCount;
    ColumnFacts *facts = arena.array<ColumnFacts>(V);
    const int threads = scanThreads(x);
    Executor executor = threads > 1 ? poolExecutor(threads) : inPlaceExecutor();
    RunHooks hooks = rConsoleHooks(false, false);
    Failure failure = scanSource(source, facts, executor, arena, hooks);
    if (failure.failed())
        raiseSourceFailure(failure, x, "x");
    ColumnList nonFinite = newColumnList();
    PROTECT(nonFinite.columns);
    ColumnList infinite = newColumnList();
    PROTECT(infinite.columns);
    SEXP missing = PROTECT(Rf_allocVector(INTSXP, V));
    SEXP constant = PROTECT(Rf_allocVector(LGLSXP, V));
    for (int v = 0; v < V; v++) {
        INTEGER(missing)[v] = facts[v].missing;
        LOGICAL(constant)[v] = facts[v].constant;
        nonFinite.note(!facts[v].finite, v);
        infinite.note(facts[v].infinite, v);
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
