/*
 * Checks the R values handed to the native entries and returns them as plain C++ values or as
 * pointers into R's own memory. Settings are found by name, then checked for type, length and NA.
 * Vectors and matrices are checked but not copied, so the results last only while R keeps those
 * objects alive. A failed check ends in callError, which does not return, so the code after a
 * check relies on it.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "faces/calls/call_args.h"

namespace quill {

void callError(const char *format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Passing the text through "%s" keeps a percent sign in it from being read as a format. The R
    // error leaves by a long jump, so destructors in the calling frames do not run.
    Rf_errorcall(R_NilValue, "%s", message);
}

SEXP settingOf(SEXP settings, const char *name)
{
    SEXP names = Rf_getAttrib(settings, R_NamesSymbol);
    if (TYPEOF(settings) == VECSXP && TYPEOF(names) == STRSXP)
        for (R_xlen_t i = 0; i < XLENGTH(settings); i++)
            if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0)
                return VECTOR_ELT(settings, i);
    callError("the setting '%s' is missing", name);
}

int settingInt(SEXP settings, const char *name)
{
    SEXP value = settingOf(settings, name);
    if (TYPEOF(value) != INTSXP || XLENGTH(value) != 1 || INTEGER(value)[0] == NA_INTEGER)
        callError("%s: must be a single whole number", name);
    return INTEGER(value)[0];
}

bool settingFlag(SEXP settings, const char *name)
{
    SEXP value = settingOf(settings, name);
    if (TYPEOF(value) != LGLSXP || XLENGTH(value) != 1 || LOGICAL(value)[0] == NA_LOGICAL)
        callError("%s: must be TRUE or FALSE", name);
    return LOGICAL(value)[0] != 0;
}

DataMatrix borrowedMatrix(SEXP x, SEXP columns, int *columnOf, const char *arg)
{
    if (TYPEOF(x) != REALSXP || !Rf_isMatrix(x))
        callError("%s: must be a double matrix", arg);
    SEXP dims = Rf_getAttrib(x, R_DimSymbol);
    const int rows = INTEGER(dims)[0], cols = INTEGER(dims)[1];
    DataMatrix data = variableMajor(REAL(x), cols, rows);
    if (columns == R_NilValue)
        return data;
    if (TYPEOF(columns) != INTSXP)
        callError("%s: the columns to read must be whole numbers", arg);
    const int count = LENGTH(columns);
    for (int v = 0; v < count; v++) {
        int c = INTEGER(columns)[v];
        if (c == NA_INTEGER || c < 1 || c > cols)
            callError("%s: column %d does not exist", arg, c);
        columnOf[v] = c - 1;
    }
    data.varCount = count;
    // The result refers to the caller's array, which needs one entry per selected column and must
    // outlive the matrix. Columns 3 and 1 give varCount 2 and columnOf {2, 0}.
    data.columnOf = columnOf;
    return data;
}

const int *intVector(SEXP v, R_xlen_t length, const char *arg)
{
    if (TYPEOF(v) != INTSXP || XLENGTH(v) != length)
        callError("%s: must be %lld whole numbers", arg, static_cast<long long>(length));
    return INTEGER(v);
}

const double *doubleVector(SEXP v, R_xlen_t length, const char *arg)
{
    if (TYPEOF(v) != REALSXP || XLENGTH(v) != length)
        callError("%s: must be %lld numbers", arg, static_cast<long long>(length));
    return REAL(v);
}

void requireClassCodes(const int *labels, int count, int classCount, const char *arg)
{
    // NA needs no test of its own: NA_INTEGER is the smallest int, so it falls below 1.
    for (int i = 0; i < count; i++)
        if (labels[i] < 1 || labels[i] > classCount)
            callError("%s: label %d of sample %d is not a class code 1..%d", arg, labels[i],
                      i + 1, classCount);
}

} // namespace quill
