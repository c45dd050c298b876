#ifndef QUILL_CURVES_DRIVER_H
#define QUILL_CURVES_DRIVER_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/procedures/curves_run.h"
#include "core/procedures/tree_batches.h"
#include "core/procedures/tree_draws.h"
#include "core/procedures/tree_strategies.h"
#include "core/procedures/tree_work.h"

namespace quill {

// What one worker grows its trees in: its tree work space (whose treeClass
// and terminalNode serve the training samples), its test samples' nodes,
// its packed layout and a record for the trees whose record is not kept.
struct CurvesWorker {
    TreeWork tree;
    int *testTerminalNode;
    PackedTrees trees;
    NodeArrays own;
};

// How the trees are grown: by the executor's workers, in batches of at most
// batchCapacity, tree t growing on stream (STREAM_GROW, t) of draws and
// breaking its vote ties on (STREAM_VOTES, t), or on draws' shared source
// in tree order, as the exported routines draw.
struct CurvesTrees {
    Executor executor;
    CurvesWorker *workers; // executor.workers of them
    TreeDraws draws;
    int batchCapacity;
    int *testClasses, *trainClasses; // per tree of a batch
    int *nodeCounts;                 // per tree of a batch
    Failure *failures;               // per tree of a batch
};

CurvesTrees makeCurvesTrees(const CurvesSettings &settings, ColumnStore &store,
                                Executor executor, TreeDraws draws, Arena &arena);

// Grows treeCount trees on the ranking (rankedVar: the variables by
// decreasing score) and records, in tree order after every tree, the error
// of the forest so far on the test and training sets. The result depends on
// the draws alone, never on the number of workers.
Failure runCurves(const CurvesSettings &settings, const CurvesData &data,
                        const int *rankedVar, CurvesOutputs &out, CurvesTrees &trees,
                        const RunHooks &hooks);

} // namespace quill

#endif
