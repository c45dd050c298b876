// Some columns of any column source as an R double matrix: what the stages
// after the screen (the zoom, the curves, prediction) read of data that
// are not a double matrix in memory.
#include <cstring>
#include "faces/calls/call_args.h"
#include "faces/common/r_arena.h"
#include "faces/package_entries.h"
#include "faces/screen/column_storage.h"

// Columns read into the scratch at once.
const int READ_BLOCK = 256;

extern "C" SEXP quill_read_columns(SEXP storage, SEXP columns)
{
    using namespace quill;
    Arena arena = rTransientArena();
    ColumnSource source = columnSourceOf(storage, READ_BLOCK, arena, "x");
    if (TYPEOF(columns) != INTSXP)
        callError("x: the columns to read must be whole numbers");
    const int count = LENGTH(columns);
    const int *chosen = INTEGER(columns);
    for (int k = 0; k < count; k++)
        if (chosen[k] == NA_INTEGER || chosen[k] < 1 || chosen[k] > source.columnCount)
            callError("x: column %d does not exist", chosen[k]);
    const long n = source.sampleCount;
    double *scratch = arena.array<double>(source.scratchPerColumn * source.maxBlock, false);
    SEXP out = PROTECT(Rf_allocMatrix(REALSXP, source.sampleCount, count));
    for (int k = 0; k < count;) {
        // a run of consecutive columns, read as one block
        int run = 1;
        while (k + run < count && run < source.maxBlock && chosen[k + run] == chosen[k] + run)
            run++;
        const double *block = source.read(source.context, chosen[k] - 1, run, scratch);
        if (!block)
            raiseSourceFailure(Failure{UNREADABLE_COLUMNS, chosen[k] - 1}, storage, "x");
        std::memcpy(REAL(out) + k * n, block, sizeof(double) * n * run);
        k += run;
    }
    UNPROTECT(1);
    return out;
}
