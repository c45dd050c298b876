#ifndef QUILL_LEARNING_TREE_H
#define QUILL_LEARNING_TREE_H

#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/procedures/fixed_ranking.h"

namespace quill {

// The steps of one tree of learning on a fixed ranking, shared by the runs
// that grow the trees one after another and at once.

// Every sample weighted by its class prior; fills sampleWeight and the
// class totals, and returns their smallest entry truncated toward zero.
int weightSamples(const LearnData &data, int sampleCount, int classCount, double *sampleWeight,
                  double *classTotal);

// Zeroes the curves, votes, forest classes and node counts.
void clearOutputs(const LearnSettings &z, const CurveOutputs &out);

// A tree's record in the given arrays at node base, or its slice of the
// run's record (its own with keepAllTrees, else the last tree's).
TreeSlice sliceAt(int *nodeState, int *splitVar, int *childNode, int *terminalClass,
                  double *splitValue, TreeWork &work, int nodeCapacity, long base);
TreeSlice outputSlice(const CurveOutputs &out, TreeWork &work, const LearnSettings &z, int t);

// Attempts at one tree until its root splits (a fixed list fails at once,
// drawn lists after MAX_LEARN_ATTEMPTS); returns its node count, or 1 with
// the failure set. *listDrawn tells whether a previous list left flags.
int growLearningTree(const LearnSettings &z, const LearnData &data, const int *rankedVar,
                     const TreeSlice &tree, TreeWork &tw, PackedTrees &trees, bool *listDrawn,
                     RandomSource &random, const RunHooks &hooks, int *nodeCountSlot,
                     Failure *failure);

// The tree's thresholds and its classes of the test and training samples.
void classifyWithTree(const LearnData &data, const TreeSlice &tree, int nodeCount,
                      NodeStep *steps, int *testClass, int *testNode, int *trainClass,
                      int *trainNode);

// The forests of the first treeNumber trees on the test and training sets,
// the test set first (its vote ties draw first).
void measureForests(const LearnSettings &z, const LearnData &data, CurveOutputs &out,
                    const int *testClass, const int *trainClass, int treeNumber,
                    RandomSource &random);

} // namespace quill

#endif
