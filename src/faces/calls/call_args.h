#ifndef QUILL_CALL_ARGS_H
#define QUILL_CALL_ARGS_H

#include <Rinternals.h>
#include "core/common/data_matrix.h"

// Reading the arguments of the .Call() entries, which the package's R
// functions prepare. A failure is an R error without the internal call, its
// message naming the argument of the R function.
namespace quill {

[[noreturn]] void callError(const char *format, ...);

// An element of the settings list, by name.
SEXP settingOf(SEXP settings, const char *name);
int settingInt(SEXP settings, const char *name);
bool settingFlag(SEXP settings, const char *name);

// A double matrix read in place by variable (R's layout: samples in rows).
// columns, when not R_NilValue, holds the 1-based columns to read, one per
// variable of the run; they are written 0-based into columnOf.
DataMatrix borrowedMatrix(SEXP x, SEXP columns, int *columnOf, const char *arg);

// An integer vector of the given length.
const int *intVector(SEXP v, R_xlen_t length, const char *arg);
const double *doubleVector(SEXP v, R_xlen_t length, const char *arg);

// Labels in 1..classCount.
void requireClassCodes(const int *labels, int count, int classCount, const char *arg);

} // namespace quill

#endif
