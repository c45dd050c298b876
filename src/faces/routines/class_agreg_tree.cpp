// The weighting driver as R's .C() calls it: sample-major data, settings by
// pointer, results written into R's vectors, draws from R's generator and
// the progress lines on R's console.
#include "quill.h"
#include "core/procedures/weighting_driver.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/r_random.h"
#include "faces/routines/routine_checks.h"
#include "faces/routines/sample_major_copy.h"

namespace {

// Takes the raw pointers of the .C() call and refuses counts that cannot describe R vectors. It
// has to run before settingsOf() and before the data is copied, since both take these numbers as
// given. V and n each pass requireCount() before their product is formed.
void checkDriverCounts(const int *dims, const int *classCount, const int *options,
                       const int *treeCount, const int *iterationCount, const int *topCount,
                       const int *nodeCapacity)
{
    using namespace quill;
    // The data is sample-major, so dims gives the length of one sample's run first and the number
    // of samples second.
    const int V = dims[0], n = dims[1];
    requireCount(V, "varCount");
    requireCount(n, "sampleCount");
    requireAtLeast(*classCount, 1, "classCount");
    requireCount(*iterationCount, "iterationCount");
    // The addition is done in double, so an iterationCount of 2147483647 gives 2147483648 and is
    // refused, where an int sum would overflow.
    requireVectorLength(static_cast<double>(*iterationCount) + 1,
                        "'meanOobError' (iterationCount + 1)");
    requireCount(*treeCount, "treeCount");
    requireNodeCapacity(*nodeCapacity);
    // This reads the flags while they are still ints. settingsOf() reduces them with != 0, after
    // which an NA_INTEGER could no longer be told from a flag that is on.
    requireRecordLengths(n, options, *treeCount, *nodeCapacity);
    requireVectorLength(static_cast<double>(V) * n, "'x' (varCount x sampleCount)");
    requireCount(*topCount, "topCount");
    requireAtMost(*topCount, V, "topCount", "the number of variables");
}

// Turns the checked arguments into the settings of the run. It tests nothing itself, so
// checkDriverCounts() must have accepted the same pointers first.
quill::WeightingSettings settingsOf(const int *dims, const int *classCount, const int *options,
                                    const int *treeCount, const int *iterationCount,
                                    const int *varsPerTree, const int *topCount,
                                    const int *nodeCapacity)
{
    quill::WeightingSettings z;
    z.varCount = dims[0];
    z.sampleCount = dims[1];
    // A classCount of 1 is run as two classes. Anything sized or checked by class must therefore
    // use z.classCount and not the caller's number.
    z.classCount = *classCount == 1 ? 2 : *classCount;
    z.treeCount = *treeCount;
    z.varsPerTree = *varsPerTree;
    z.nodeCapacity = *nodeCapacity;
    z.iterationCount = *iterationCount;
    z.checkSize = *topCount;
    // With 500 iterations, an options[0] of 0 gives a period of 501, longer than the run itself. A
    // nonzero options[0] is taken as the period unchanged.
    z.checkPeriod = options[0] == 0 ? static_cast<long>(*iterationCount) + 1 : options[0];
    z.keepBagCounts = options[1] != 0;
    z.keepAllTrees = options[2] != 0;
    z.useClassWeight = options[3];
    z.balancedClasses = false;
    return z;
}

} // namespace

// Checks come first, then the copy by variable, and only then are R's result vectors tied to the
// run. The run reports trouble through a returned Failure, and the R error is raised here once
// runWeighting() has come back.
extern "C" void classAgregTree(double *x, int *dims, int *classLabel, int *classCount,
                               int *options, int *treeCount, int *iterationCount,
                               int *stableIteration, int *varsPerTree, int *topCount,
                               int *nodeCapacity, int *treeNodeCount, int *nodeState,
                               int *splitVar, int *childNode, int *terminalClass,
                               double *splitValue, int *treeBagCount, double *meanOobError,
                               double *proba)
{
    using namespace quill;
    checkDriverCounts(dims, classCount, options, treeCount, iterationCount, topCount,
                      nodeCapacity);
    const WeightingSettings z = settingsOf(dims, classCount, options, treeCount, iterationCount,
                                           varsPerTree, topCount, nodeCapacity);
    Arena arena = rTransientArena();
    int *classSize = arena.array<int>(z.classCount);
    // One copy by variable, checked for non-finite values as it is made,
    // serves every iteration.
    double *columns = copyByVariable(x, z.varCount, z.sampleCount, "x", arena);
    DataMatrix data = variableMajor(columns, z.varCount, z.sampleCount);
    // The finite check is switched off because copyByVariable() has already stopped on any such
    // value. The label and size checks still have to pass before the outputs are wired up.
    requireWeightingInput(data, classLabel, z.classCount, z.treeCount, z.varsPerTree,
                          z.nodeCapacity, false, classSize);

    WeightingOutputs outputs;
    outputs.weights = proba;
    outputs.meanOobError = meanOobError;
    outputs.stableIteration = stableIteration;
    // This entry has no argument that could receive stability counts or statistics, so both stay
    // null.
    outputs.stableCounts = nullptr;
    outputs.statistics = nullptr;
    outputs.forest = ForestRecord{
        treeNodeCount,
        NodeArrays{nodeState, splitVar, childNode, terminalClass, splitValue, z.nodeCapacity},
        treeBagCount};
    WeightingRun run = makeWeightingRun(z, TrainingData{data, classLabel}, outputs, arena);
    DriverWork driver = makeDriverWork(z.varCount, arena);
    // The trees read the copy made by variable; x itself is not read again after copyByVariable().
    ColumnStore store = makeColumnStore(data, arena);
    RandomSource rStream = rUniformSource();
    IterationTrees<PackedTrees> trees = sequentialIterationTrees(z, store, rStream, arena);
    RunHooks hooks = rConsoleHooks(true);
    Failure failure = runWeighting(run, trees, driver, hooks);
    if (failure.failed())
        raiseFailure(failure);
}
