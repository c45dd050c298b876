#ifndef QUILL_WEIGHTING_ITERATION_H
#define QUILL_WEIGHTING_ITERATION_H

#include "quill.h"
#include "tree/tree_builder.h"

namespace quill {

// Attempts at one tree that may fail before the iteration gives up with an
// error: bootstrap tries without every class or without an out-of-bag
// sample, and grown trees that never split their root.
const int MAX_BOOTSTRAP_TRIES = 100000;
const int MAX_TREE_ATTEMPTS = 100000;

// Everything one weighting iteration reads, writes and works in, by the
// names of the exported classForest. K is the class count after raising 1
// to 2, M the node capacity.
struct WeightingIteration {
    const double *x; // sampleCount rows of varCount values
    const double *columns; // the same by variable, or null
    int varCount, sampleCount, classCount;
    const int *classLabel;
    int treeCount, varsPerTree, nodeCapacity;
    int keepBagCounts, keepAllTrees, useClassWeight;
    const double *proba;
    // outputs
    double *classFrequency;
    int *treeNodeCount, *nodeState, *splitVar, *childNode, *terminalClass;
    double *splitValue, *treeError;
    int *treeBagCount;
    double *giniDecrease, *gradient, *meanOobError;
    // work
    double *classTotalLeft, *classTotalRight, *nodeClassTotal, *classTotal, *sampleWeight;
    double *classWeight;
    int *splitHigh, *splitLow, *nodeSpan, *nodeFirstPos, *inBag, *terminalNode;
    int *nodeSamples, *goesLeft, *splitVarFlag, *treeClass, *classSize, *omega, *bagCount;
};

// Reads the settings of a run from the .C()-shaped arguments (options holds
// checkPeriod, keepBagCounts, keepAllTrees, useClassWeight) and attaches the
// tree-record outputs that both entry points hand on from their caller.
void describeRun(WeightingIteration &run, const double *x, const int *dims,
                 const int *classLabel, const int *classCount, const int *options,
                 const int *treeCount, const int *varsPerTree, const int *nodeCapacity,
                 const double *proba);
void attachTreeOutputs(WeightingIteration &run, int *treeNodeCount, int *nodeState,
                       int *splitVar, int *childNode, int *terminalClass, double *splitValue,
                       int *treeBagCount, double *meanOobError);

// Grows the iteration's forest (steps after presorting) and adds its terms
// to the gradient. Defined in weighting_iteration.cpp for both strategies.
template <class Trees>
void runWeightingIteration(WeightingIteration &run, Trees &trees, int iteration);

} // namespace quill

#endif
