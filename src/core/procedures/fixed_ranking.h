#ifndef QUILL_FIXED_RANKING_H
#define QUILL_FIXED_RANKING_H

#include "core/common/arena.h"
#include "core/common/data_matrix.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/random_source.h"
#include "core/common/run_hooks.h"
#include "core/common/tree_streams.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"

namespace quill {

// Consecutive one-node trees from drawn lists before the run gives up; a
// fixed list that fails once fails for good.
const int MAX_LEARN_ATTEMPTS = 10000;

// The settings of learning on a fixed ranking. classCount is the count after
// raising 1 to 2. Lists are drawn from the topVarCount best variables when
// there are more of them than varsPerTree, else every tree takes the
// varsPerTree best.
struct LearnSettings {
    int varCount, sampleCount, classCount, testCount;
    int treeCount, varsPerTree, topVarCount, nodeCapacity;
    int useClassWeight;
    bool keepAllTrees; // every tree its own slice of the record, else the last
    bool drawnLists() const { return topVarCount > varsPerTree; }
};

struct LearnData {
    DataMatrix train, test;
    const int *classLabel, *testLabel;
    const double *classPrior;  // weight of a training sample of each class
    const double *voteDivisor; // per class, divides its vote share
    const double *classWeight; // per class, of the class-weighted errors
};

// What the run writes: the error curves, the forests' votes and classes,
// and the record of the last tree (of every tree with keepAllTrees).
struct CurveOutputs {
    double *testError, *trainError; // entry k: the forest of the first k + 1 trees
    int *treeNodeCount;
    double *testVotes; // testCount rows of classCount
    int *trainVotes;   // sampleCount rows of classCount
    int *testForestClass, *trainForestClass;
    int *nodeState, *splitVar, *childNode, *terminalClass;
    double *splitValue;
};

// The work space of growing one tree at a time: the tree's, and its classes
// of the test samples (those of the training samples are work.tree's).
struct LearnWork {
    TreeWork tree;
    int *testTreeClass, *testTerminalNode;
};

LearnWork makeLearnWork(const LearnSettings &settings, Arena &arena);

// rankedVar: the variables by decreasing score (R's heapsort settles ties).
void rankVariables(const double *varScore, int varCount, double *scoreKeys, int *rankedVar);

// Whether any variable the lists can reach splits the weighted root: a cut
// between two different values with more than 1e-5 of weight on either side.
bool rootSplitsWithinReach(const LearnSettings &settings, const LearnData &data,
                           ColumnStore &store, const int *rankedVar, const PresortWork &presort,
                           double *sampleWeight, double *classTotal);

// Grows treeCount trees one after another on the ranking, every draw from
// one random source, and records after every tree the error of the forest so
// far on the test and training sets.
Failure runFixedRanking(const LearnSettings &settings, const LearnData &data,
                        const int *rankedVar, CurveOutputs &out, LearnWork &work,
                        PackedTrees &trees, RandomSource &random, const RunHooks &hooks);

// The same run with batches of trees grown at once by an executor's
// workers, each tree on streams of its own under key (one to grow it, one to
// break its vote ties); the forests are measured in tree order after each
// batch, so the result depends on the key alone, never on the number of
// workers.
struct LearnWorker {
    LearnWork learn;
    PackedTrees trees;
    int *nodeState, *splitVar, *childNode, *terminalClass; // trees whose record is not kept
    double *splitValue;
};

struct ParallelLearning {
    Executor executor;
    LearnWorker *workers;
    StreamKey key;
    int batchCapacity;                 // trees per batch at most
    int *testClasses, *trainClasses;   // per tree of a batch
    int *nodeCounts;
    Failure *failures;
    double targetSeconds;
};

ParallelLearning makeParallelLearning(const LearnSettings &settings, ColumnStore &store,
                                      Executor executor, StreamKey key, Arena &arena);

Failure runParallelFixedRanking(const LearnSettings &settings, const LearnData &data,
                                const int *rankedVar, CurveOutputs &out,
                                ParallelLearning &parallel, const RunHooks &hooks);

} // namespace quill

#endif
