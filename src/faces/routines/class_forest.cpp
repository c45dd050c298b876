// One weighting iteration as a C caller lays it out: the caller owns every
// view and work vector, the iteration presorts into the caller's views and
// grows every tree on the full block copy of the order (the reference
// layout), drawing from R's generator.
#include "quill.h"
#include "core/procedures/iteration_trees.h"
#include "core/procedures/weighting_iteration.h"
#include "core/tree/presort.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/r_random.h"
#include "faces/routines/routine_checks.h"

// Validates the input, then wires the caller's vectors into a run, one grower and a set of trees,
// and hands them to runWeightingIteration(). Work vectors that the argument list lacks come from
// the arena. The grower and the run hold plain pointers into the caller's memory, so results
// appear there directly.
extern "C" void classForest(
    matrixdouble *x, int *dims, int *classLabel, int *classCount, int *options, int *treeCount,
    int *varsPerTree, double *classFrequency, int *nodeCapacity, int *treeNodeCount,
    int *nodeState, int *splitVar, int *childNode, int *terminalClass, double *splitValue,
    double *treeError, int *treeBagCount, double *giniDecrease, double *classTotalLeft,
    double *classTotalRight, double *nodeClassTotal, double *classTotal, double *sampleWeight,
    int *splitHigh, int *splitLow, int *nodeSpan, int *nodeFirstPos, int *inBag,
    int *terminalNode, int *moveScratch, int *nodeSamples, int *splitVarFlag, int *treeClass,
    int *classSize, int *goesLeft, matrix *sortOrder, matrix *bagSortOrder, matrix *valueRank,
    double *proba, int *omega, double *gradient, int iteration, double *meanOobError,
    double *cumProba, int *varOrder, int *bagCount, double *classWeight)
{
    using namespace quill;
    const int V = dims[0], n = dims[1];
    // The class vectors the caller passes need room for two classes even when classCount is 1.
    const int K = *classCount == 1 ? 2 : *classCount;
    // The view steps through x->data in runs of V values, so the matrix must be one contiguous
    // row-major block.
    DataMatrix data = sampleMajor(x->data, V, n);
    // The data is read in place with no checking copy, so the finite check is on here. It also has
    // to pass before makeA() sorts the values, as NaN has no place in an order. The class sizes it
    // writes to classSize reach the iteration through run.state.
    requireWeightingInput(data, classLabel, K, *treeCount, *varsPerTree, *nodeCapacity, true,
                          classSize);
    requireRecordLengths(n, options, *treeCount, *nodeCapacity);

    WeightingRun run;
    // The initialiser is positional and follows the order in which settingsOf() in
    // class_agreg_tree.cpp assigns the fields. The three zeros fill the iteration count, check
    // size and check period, which belong to a whole run and not to one iteration.
    run.settings = WeightingSettings{V,        n, K, *treeCount, *varsPerTree, *nodeCapacity, 0,
                                     0,        0, options[1] != 0, options[2] != 0,
                                     options[3], false};
    run.training = TrainingData{data, classLabel};
    run.weights = proba;
    run.state = IterationState{classSize, classFrequency, classWeight,
                               treeError, gradient,       meanOobError};
    run.forest = ForestRecord{
        treeNodeCount,
        NodeArrays{nodeState, splitVar, childNode, terminalClass, splitValue, *nodeCapacity},
        treeBagCount};
    // The argument list has no place for stability results or statistics.
    run.stableIteration = nullptr;
    run.stableCounts = nullptr;
    run.statistics = nullptr;
    Arena arena = rTransientArena();
    TreeGrower<FullOrderTrees> grower;
    TreeWork &work = grower.work;
    // The bootstrap draws, the out-of-bag list, the node steps and the grower's own nodes have no
    // counterpart among the arguments, so they are allocated here.
    work.bootstrapDraws = arena.array<int>(n);
    work.bagCount = bagCount;
    work.inBag = inBag;
    work.sampleWeight = sampleWeight;
    work.growth = GrowthWork{nodeFirstPos,    nodeSpan,        nodeClassTotal, classTotal,
                             classTotalLeft, classTotalRight, goesLeft,       nodeSamples};
    work.splitLow = splitLow;
    work.splitHigh = splitHigh;
    work.splitVarFlag = splitVarFlag;
    work.giniDecrease = giniDecrease;
    work.treeClass = treeClass;
    work.terminalNode = terminalNode;
    work.outOfBagSamples = arena.array<int>(n);
    work.varList = omega;
    work.ownNodesInUse = 0;
    work.nodeSteps = arena.array<NodeStep>(*nodeCapacity);
    // The order and rank views must be filled before the trees are grown, because FullOrderTrees
    // is given only their data pointers.
    makeA(x, sortOrder, valueRank);
    // The inner initialiser builds the same sampler as draw_omega(), over the caller's cumProba
    // and varOrder.
    grower.trees = FullOrderTrees{sortOrder->data, bagSortOrder->data, valueRank->data, V, n,
                                  moveScratch,     {cumProba, varOrder, V, true, 1.0}};
    grower.own = allocateNodeArrays(*nodeCapacity, 1, arena);

    RandomSource rStream = rUniformSource();
    IterationTrees<FullOrderTrees> trees;
    trees.executor = inPlaceExecutor();
    // All trees share this one grower and its single set of work vectors, so they cannot be grown
    // side by side.
    trees.growers = &grower;
    trees.draws = sharedDraws(rStream);
    trees.sampler = nullptr; // every list re-sorts the weights itself
    trees.prepare = nullptr;
    // The slots are sized from run.settings, which therefore has to be complete by now.
    allocateTreeSlots(trees, run.settings, arena);
    RunHooks hooks = rConsoleHooks(false);
    Failure failure = runWeightingIteration(run, trees, hooks, iteration);
    if (failure.failed())
        raiseFailure(failure);
}
