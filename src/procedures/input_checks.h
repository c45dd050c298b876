#ifndef QUILL_INPUT_CHECKS_H
#define QUILL_INPUT_CHECKS_H

// Checks that the learning entry points make before they write anything.
// Each failing check stops the call with an R error (longjmp): the callers
// hold no C++ object with a destructor while they run.
namespace quill {

void requireCount(int value, const char *name);           // value >= 0
void requireAtLeast(int value, int minimum, const char *name);
void requireAtMost(int value, int maximum, const char *name, const char *limitName);
void requireNodeCapacity(int nodeCapacity);                // odd and >= 3
// .C() passes no vector longer than the largest int: a count whose vector
// would need more entries cannot match what the caller passed.
void requireVectorLength(double entries, const char *what);
void requireLabels(const int *label, int count, int classCount, const char *name);
void requireFiniteData(const double *x, int varCount, int sampleCount, const char *name);
void requireNonNegativeFinite(const double *values, int count, const char *name);

// Counts the samples of every class (classSize has classCount entries).
void countClasses(const int *label, int count, int classCount, int *classSize);

// Whether variable v (0-based) takes two different values over the samples.
bool variableVaries(const double *x, int varCount, int sampleCount, int v);

} // namespace quill

#endif
