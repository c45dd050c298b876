/*
 * Validates arguments and stops with an R error at the first one that fails; a check that returns
 * has found nothing to refuse. The small checks cover one count, one limit or one array, and the
 * larger ones combine them for a whole run. Rf_error() does not return, so later checks may rely
 * on earlier ones, which is why counts are checked before arrays are read and label ranges before
 * the classes are counted. Only requireWeightingInput writes to caller memory, through classSize.
 */
#include <cmath>
#include <R_ext/Arith.h>
#include <R_ext/Error.h>
#include "core/procedures/training_facts.h"
#include "faces/routines/routine_checks.h"

namespace quill {

namespace {

void requireNotNA(int value, const char *name)
{
    if (value == NA_INTEGER)
        Rf_error("'%s' is NA", name);
}

} // namespace

void requireCount(int value, const char *name)
{
    // NA_INTEGER is the smallest int, so it would also fail the sign test below, but with a
    // message showing a meaningless negative number.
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

// NA_INTEGER passes this test, being the smallest int, so a lower bound has to be checked
// separately.
void requireAtMost(int value, int maximum, const char *name, const char *limitName)
{
    if (value > maximum)
        Rf_error("'%s' (%d) must not exceed %s (%d)", name, value, limitName, maximum);
}

void requireNodeCapacity(int nodeCapacity)
{
    // Each split gives a leaf two children, so node counts run 1, 3, 5 and so on. A capacity of 3
    // is a root with one split.
    if (nodeCapacity < 3 || nodeCapacity % 2 == 0)
        Rf_error("'nodeCapacity' must be odd and at least 3 (got %d): "
                 "a tree always has an odd number of nodes",
                 nodeCapacity);
}

// entries is a double so that callers can form products beyond the int range without overflow;
// 2147483647 itself is accepted.
void requireVectorLength(double entries, const char *what)
{
    if (entries > 2147483647.0)
        Rf_error("%s would need %.0f entries, more than any vector that .C() can pass",
                 what, entries);
}

void requireLabels(const int *label, int count, int classCount, const char *name)
{
    // Labels count from 1, and an NA label is refused too because it lies below 1.
    for (int i = 0; i < count; i++)
        if (label[i] < 1 || label[i] > classCount)
            Rf_error("'%s' of sample %d is %d, outside the classes 1..%d", name, i + 1,
                     label[i], classCount);
}

void requireFiniteData(const DataMatrix &data, const char *name)
{
    for (int s = 0; s < data.sampleCount; s++)
        for (int v = 0; v < data.varCount; v++)
            if (!std::isfinite(data.at(s, v)))
                Rf_error("'%s' holds a non-finite value (NA, NaN or Inf) at sample %d, "
                         "variable %d",
                         name, s + 1, v + 1);
}

void requireNonNegativeFinite(const double *values, int count, const char *name)
{
    for (int i = 0; i < count; i++)
        if (!std::isfinite(values[i]) || values[i] < 0.0)
            Rf_error("'%s' must be finite and non-negative (entry %d is %g)", name, i + 1,
                     values[i]);
}

void requireRecordLengths(int sampleCount, const int *options, int treeCount, int nodeCapacity)
{
    static const char *const flagName[] = {"keepBagCounts", "keepAllTrees"};
    for (int i = 1; i <= 2; i++)
        if (options[i] == NA_INTEGER)
            Rf_error("'options[%d]' (%s) is NA: a flag is 0 (off) or 1 (on)", i + 1,
                     flagName[i - 1]);
    double keptTrees = options[2] != 0 ? treeCount : 1;
    requireVectorLength(2.0 * nodeCapacity * keptTrees,
                        "'childNode' (2 x nodeCapacity x kept trees)");
    // The cast makes the product a double: 100000 samples and 50000 trees give 5e9 entries, which
    // is refused instead of overflowing an int.
    if (options[1] != 0)
        requireVectorLength(static_cast<double>(sampleCount) * treeCount,
                            "'treeBagCount' (sampleCount x treeCount)");
}

void requireVoteSettings(const double *voteDivisor, int useClassWeight,
                         const double *classWeight, int classCount, const int *classLabel,
                         int sampleCount, const int *testLabel, int testCount)
{
    for (int k = 0; k < classCount; k++)
        if (!(voteDivisor[k] > 0.0))
            Rf_error("'voteDivisor' must be positive (entry %d is %g)", k + 1, voteDivisor[k]);
    if (useClassWeight != 1)
        return;
    requireNonNegativeFinite(classWeight, classCount, "classWeight");
    const int *labels[] = {classLabel, testLabel};
    const int counts[] = {sampleCount, testCount};
    // Labels must already lie in 1..classCount, as each one indexes classWeight. With weights 0
    // and 2, a set holding only class 1 sums to 0 and is refused; an empty set passes.
    for (int set = 0; set < 2; set++) {
        double total = 0.0;
        for (int i = 0; i < counts[set]; i++)
            total += classWeight[labels[set][i] - 1];
        if (counts[set] > 0 && !(total > 0.0 && std::isfinite(total)))
            Rf_error("'classWeight' gives the %s samples a total weight of %g: the "
                     "class-weighted error needs a finite positive one",
                     set == 0 ? "training" : "test", total);
    }
}

void requireWeightingInput(const DataMatrix &data, const int *classLabel, int classCount,
                           int treeCount, int varsPerTree, int nodeCapacity, bool checkFinite,
                           int *classSize)
{
    const int varCount = data.varCount, sampleCount = data.sampleCount;
    requireCount(varCount, "varCount");
    requireCount(sampleCount, "sampleCount");
    requireCount(treeCount, "treeCount");
    requireAtLeast(varsPerTree, 1, "varsPerTree");
    requireNodeCapacity(nodeCapacity);
    requireVectorLength(static_cast<double>(varCount) * sampleCount,
                        "'x' (varCount x sampleCount)");
    if (varCount < 1)
        Rf_error("there are no variables to learn weights for ('varCount' is 0)");
    if (sampleCount < 2)
        Rf_error("at least 2 samples are needed, so that a bootstrap sample can leave one "
                 "out of bag (got %d)",
                 sampleCount);
    requireLabels(classLabel, sampleCount, classCount, "classLabel");
    if (checkFinite)
        requireFiniteData(data, "x");
    countClasses(classLabel, sampleCount, classCount, classSize);
    for (int k = 0; k < classCount; k++)
        if (classSize[k] == 0)
            Rf_error("class %d has no samples: every class 1..%d must occur in 'classLabel' "
                     "(a single class is not enough)",
                     k + 1, classCount);
    // Every class has at least one sample by now, so sampleCount cannot be below classCount;
    // equality means one sample each, as with 3 samples in 3 classes.
    if (sampleCount <= classCount)
        Rf_error("every class has a single sample: a bootstrap sample holding every class "
                 "would leave no sample out of bag");
    // One varying variable is enough, so the scan returns at the first; falling out of the loop
    // means that none varies.
    for (int v = 0; v < varCount; v++)
        if (variableVaries(data, v))
            return;
    Rf_error("every variable is constant over the samples: no tree can split");
}

} // namespace quill
