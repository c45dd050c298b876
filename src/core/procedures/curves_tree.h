#ifndef QUILL_CURVES_TREE_H
#define QUILL_CURVES_TREE_H

#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/procedures/curves_run.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"

namespace quill {

// The steps of one tree of the curves run.

// Consecutive one-node trees from drawn lists before the run gives up; a
// fixed list that fails once fails for good.
const int MAX_LEARN_ATTEMPTS = 10000;

// Every sample weighted by its class prior; fills sampleWeight and the
// class totals, and returns their smallest entry truncated toward zero.
int weightSamples(const CurvesData &data, int sampleCount, int classCount, double *sampleWeight,
                  double *classTotal);

// Zeroes the curves, votes, forest classes and node counts.
void clearOutputs(const CurvesSettings &z, CurvesOutputs &out);

// Attempts at one tree until its root splits (a fixed list fails at once,
// drawn lists after MAX_LEARN_ATTEMPTS). The split flags of tw's previous
// list are cleared first, so flags and list start at zero.
GrownTree growCurvesTree(const CurvesSettings &z, const CurvesData &data, const int *rankedVar,
                           const TreeRecord &tree, TreeWork &tw, PackedTrees &trees,
                           RandomSource &random, const RunHooks &hooks);

// The tree's thresholds and its classes of the test and training samples;
// trainMayMiss: a training sample may miss a split variable.
void classifyWithTree(const CurvesData &data, const TreeRecord &tree, int nodeCount,
                      NodeStep *steps, int *testClass, int *testNode, int *trainClass,
                      int *trainNode, bool trainMayMiss);

// The forests of the first treeNumber trees on the test and training sets,
// the test set first (its vote ties draw first).
void measureForests(const CurvesSettings &z, const CurvesData &data, CurvesOutputs &out,
                    const int *testClass, const int *trainClass, int treeNumber,
                    RandomSource &random);

} // namespace quill

#endif
