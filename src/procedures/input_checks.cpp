/*
 * Checks arguments before the procedures use them as sizes or indices. A failed check raises an R
 * error that names the argument and does not return, so code after a call can rely on the
 * condition. Two helpers count the samples per class and tell whether a variable is constant. The
 * order of calls matters: labels go through requireLabels before countClasses indexes with them,
 * and upper limits are tested after lower ones.
 */
#include <cmath>
#include <R_ext/Arith.h>
#include <R_ext/Error.h>
#include "procedures/input_checks.h"

namespace quill {

namespace {

// R stores an integer NA as the smallest int. Testing for it first gives a clear message where the
// range checks would report a huge negative number.
void requireNotNA(int value, const char *name)
{
    if (value == NA_INTEGER)
        Rf_error("'%s' is NA", name);
}

} // namespace

void requireCount(int value, const char *name)
{
    requireNotNA(value, name);
    if (value < 0)
        Rf_error("'%s' must not be negative (got %d)", name, value);
}

void requireAtLeast(int value, int minimum, const char *name)
{
    requireNotNA(value, name);
    if (value < minimum)
        Rf_error("'%s' must be at least %d (got %d)", name, minimum, value);
}

// Does not test for NA, which as the smallest int would pass, so callers check the lower bound
// first.
void requireAtMost(int value, int maximum, const char *name, const char *limitName)
{
    if (value > maximum)
        Rf_error("'%s' (%d) must not exceed %s (%d)", name, value, limitName, maximum);
}

void requireNodeCapacity(int nodeCapacity)
{
    // Each split adds two nodes to a tree that starts with one, so sizes run 1, 3, 5 and so on. An
    // NA also fails the first test.
    if (nodeCapacity < 3 || nodeCapacity % 2 == 0)
        Rf_error("'nodeCapacity' must be odd and at least 3 (got %d): "
                 "a tree always has an odd number of nodes",
                 nodeCapacity);
}

// Takes a double so that callers can form the product without int overflow. The limit is 2^31 - 1.
void requireVectorLength(double entries, const char *what)
{
    if (entries > 2147483647.0)
        Rf_error("%s would need %.0f entries, more than any vector that .C() can pass",
                 what, entries);
}

// Reports the first bad label, counting samples from 1. An NA label fails the lower bound.
void requireLabels(const int *label, int count, int classCount, const char *name)
{
    for (int i = 0; i < count; i++)
        if (label[i] < 1 || label[i] > classCount)
            Rf_error("'%s' of sample %d is %d, outside the classes 1..%d", name, i + 1,
                     label[i], classCount);
}

void requireFiniteData(const double *x, int varCount, int sampleCount, const char *name)
{
    // Each sample's values lie together: with 3 variables, variable 2 of sample 1, both counted
    // from 0, is entry 5.
    for (int s = 0; s < sampleCount; s++)
        for (int v = 0; v < varCount; v++)
            if (!std::isfinite(x[static_cast<long>(s) * varCount + v]))
                Rf_error("'%s' holds a non-finite value (NA, NaN or Inf) at sample %d, "
                         "variable %d",
                         name, s + 1, v + 1);
}

void requireNonNegativeFinite(const double *values, int count, const char *name)
{
    // The finiteness test is needed beside the sign test because NaN < 0.0 is false.
    for (int i = 0; i < count; i++)
        if (!std::isfinite(values[i]) || values[i] < 0.0)
            Rf_error("'%s' must be finite and non-negative (entry %d is %g)", name, i + 1,
                     values[i]);
}

// Labels have to lie in 1..classCount already, since each one is used as an index.
void countClasses(const int *label, int count, int classCount, int *classSize)
{
    for (int k = 0; k < classCount; k++)
        classSize[k] = 0;
    for (int i = 0; i < count; i++)
        classSize[label[i] - 1]++;
}

// Compares every sample with the first, so one difference settles it. v counts from 0, and a
// single sample gives false.
bool variableVaries(const double *x, int varCount, int sampleCount, int v)
{
    for (int s = 1; s < sampleCount; s++)
        if (x[static_cast<long>(s) * varCount + v] != x[v])
            return true;
    return false;
}

} // namespace quill
