#ifndef QUILL_WEIGHTING_RUN_H
#define QUILL_WEIGHTING_RUN_H

#include "core/common/arena.h"
#include "core/common/data_matrix.h"
#include "core/procedures/variable_statistics.h"
#include "core/tree/node_arrays.h"

namespace quill {

// The settings of a weighting run. classCount is the count after raising
// 1 to 2.
struct WeightingSettings {
    int varCount, sampleCount, classCount;
    int treeCount, varsPerTree, nodeCapacity;
    int iterationCount, checkSize;
    long checkPeriod; // iterationCount + 1 when no iteration checks
    bool keepBagCounts, keepAllTrees;
    int useClassWeight; // 1: class-weighted out-of-bag error
    // Draws of every class weigh as draws of balanced classes would (a
    // class's draw weight 1 / (K^2 f) instead of its frequency f), so that
    // every class weighs alike in a bag; false for the exported routine.
    bool balancedClasses;
};

struct TrainingData {
    DataMatrix data;        // read for thresholds and out-of-bag predictions
    const int *classLabel;  // 1-based class of every sample
};

// The trees of the last iteration: one slice of nodeCapacity nodes per kept
// tree (every tree when keepAllTrees, else the last tree in slice 0), and
// every tree's bag counts when keepBagCounts.
struct ForestRecord {
    int *treeNodeCount;
    NodeArrays nodes;
    int *treeBagCount;
};

// What the iterations derive, accumulate and report besides the trees.
struct IterationState {
    int *classSize;
    double *drawWeight;     // what a bootstrap draw of each class adds to its weight
    double *classWeight;    // weights of the class-weighted error, else 0
    double *treeError;      // out-of-bag error of each tree of the iteration
    double *gradient;       // kept over the whole run
    double *meanOobError;   // entry i: mean tree error of iteration i
};

// Where a run writes what its caller reads.
struct WeightingOutputs {
    double *weights;        // the weights learned
    double *meanOobError; // iterationCount + 1 entries
    int *stableIteration; // the iteration whose check ended the run, else left as it is
    int *stableCounts;    // per iteration: its check's count, -1 without one (or null)
    ForestRecord forest;
    VariableStatistics *statistics; // or null: the exported routines keep no such sums
};

struct WeightingRun {
    WeightingSettings settings;
    TrainingData training;
    double *weights; // the weights the lists are drawn from
    IterationState state;
    ForestRecord forest;
    int *stableIteration;
    int *stableCounts;
    VariableStatistics *statistics;
};

// A run over the caller's outputs, with its work space from the arena.
WeightingRun makeWeightingRun(const WeightingSettings &settings, const TrainingData &training,
                              const WeightingOutputs &outputs, Arena &arena);

} // namespace quill

#endif
