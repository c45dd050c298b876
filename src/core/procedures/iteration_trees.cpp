/*
 * Sets up the work space in which the trees of a weighting run are grown, all of it taken from an
 * arena. Both public functions go through one builder and differ in the executor, the source of
 * draws and the function that prepares the variable sampler. The builder makes a single sampler
 * and hands its address to each worker's tree strategy, while work space and spare node record are
 * separate per worker.
 */
#include "core/procedures/iteration_trees.h"

namespace quill {

namespace {

IterationTrees<PackedTrees> packedIterationTrees(const WeightingSettings &z, ColumnStore &store,
                                                 Executor executor, TreeDraws draws,
                                                 void (*prepare)(VariableSampler &,
                                                                 const double *),
                                                 Arena &arena)
{
    IterationTrees<PackedTrees> trees;
    trees.executor = executor;
    trees.draws = draws;
    // The sampler lives in the arena because the growers are given its address, which must stay
    // valid after trees is returned by value.
    trees.sampler = arena.array<VariableSampler>(1);
    *trees.sampler = makeSampler(z.varCount, arena);
    // Only stored here: the sampler has no iteration's weights until prepare is called with them.
    trees.prepare = prepare;
    trees.growers = arena.array<TreeGrower<PackedTrees>>(executor.workers);
    for (int w = 0; w < executor.workers; w++) {
        TreeGrower<PackedTrees> &grower = trees.growers[w];
        grower.work = makeTreeWork(z.varCount, z.sampleCount, z.classCount, z.nodeCapacity,
                                   z.varsPerTree, arena);
        grower.trees = makePackedTrees(store, trees.sampler, z.varsPerTree, false, arena);
        grower.own = allocateNodeArrays(z.nodeCapacity, 1, arena);
    }
    // Reads trees.executor to make the batches, so the executor must be set before this call.
    allocateTreeSlots(trees, z, arena);
    return trees;
}

} // namespace

IterationTrees<PackedTrees> sequentialIterationTrees(const WeightingSettings &settings,
                                                     ColumnStore &store, RandomSource &shared,
                                                     Arena &arena)
{
    return packedIterationTrees(settings, store, inPlaceExecutor(), sharedDraws(shared),
                                &prepareSampler, arena);
}

IterationTrees<PackedTrees> streamIterationTrees(const WeightingSettings &settings,
                                                 ColumnStore &store, Executor executor,
                                                 StreamKey key, Arena &arena)
{
    return packedIterationTrees(settings, store, executor, streamDraws(key),
                                &prepareIndexSampler, arena);
}

} // namespace quill
