// The exported face of one weighting iteration, over views that the caller
// owns. It presorts into the caller's views and grows every tree on the full
// block copy of the order, exactly as a C caller lays the work out.
#include <R_ext/Error.h>
#include "quill.h"
#include "procedures/weighting_checks.h"
#include "procedures/tree_strategies.h"
#include "procedures/weighting_iteration.h"

// Runs a single iteration and leaves its result in the caller's gradient array. The weight step
// and the projection that classAgregTree performs after the same call are left to the caller.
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
    // These checks run before makeA fills the views, so rejected input stops the call with the
    // order and rank views untouched. The raw data is passed and the store is null, since no
    // column store exists here.
    quill::requireWeightingInput(x->data, nullptr, dims[0], dims[1], classLabel,
                                 *classCount == 1 ? 2 : *classCount, *treeCount,
                                 *varsPerTree, *nodeCapacity, classSize);
    quill::requireRecordLengths(dims[1], options, *treeCount, *nodeCapacity);
    quill::WeightingIteration run;
    quill::describeRun(run, x->data, dims, classLabel, classCount, options, treeCount,
                       varsPerTree, nodeCapacity, proba);
    quill::attachTreeOutputs(run, treeNodeCount, nodeState, splitVar, childNode, terminalClass,
                             splitValue, treeBagCount, meanOobError);
    // Each work array belongs to the caller and needs at least the size that allocateIterationWork
    // gives the field of the same name. With a classCount of 1 the arrays over classes still need
    // two entries, and nodeClassTotal needs 2 x nodeCapacity.
    run.classFrequency = classFrequency;
    run.treeError = treeError;
    run.giniDecrease = giniDecrease;
    run.gradient = gradient;
    run.classTotalLeft = classTotalLeft;
    run.classTotalRight = classTotalRight;
    run.nodeClassTotal = nodeClassTotal;
    run.classTotal = classTotal;
    run.sampleWeight = sampleWeight;
    run.classWeight = classWeight;
    run.splitHigh = splitHigh;
    run.splitLow = splitLow;
    run.nodeSpan = nodeSpan;
    run.nodeFirstPos = nodeFirstPos;
    run.inBag = inBag;
    run.terminalNode = terminalNode;
    run.nodeSamples = nodeSamples;
    run.goesLeft = goesLeft;
    run.splitVarFlag = splitVarFlag;
    run.treeClass = treeClass;
    run.classSize = classSize;
    run.omega = omega;
    run.bagCount = bagCount;
    // Fills the order and the ranks from x, which the trees below rely on. It runs on every call,
    // whereas classAgregTree sorts once for all its iterations.
    makeA(x, sortOrder, valueRank);
    // The initialiser is positional, so its order has to follow the members of FullOrderTrees. The
    // inner braces hand over the caller's scratch for cumulative weights and variable order.
    quill::FullOrderTrees trees = {sortOrder, bagSortOrder, valueRank->data, moveScratch,
                                   {cumProba, varOrder, run.varCount, true}};
    quill::runWeightingIteration(run, trees, iteration);
}
