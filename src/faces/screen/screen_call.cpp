// The screen behind learn_weights() on wide data: every variable's
// one-variable trees grown by the native kernel over blocks of columns, from
// R's matrix or any column source the R functions describe.
#include "core/screen/screen_run.h"
#include "core/screen/screen_streams.h"
#include "faces/calls/call_args.h"
#include "faces/calls/result_list.h"
#include "faces/common/r_arena.h"
#include "faces/common/r_hooks.h"
#include "faces/common/stream_key.h"
#include "faces/common/thread_pool.h"
#include "faces/package_entries.h"
#include "faces/screen/column_storage.h"

namespace {

quill::ScreenSettings screenSettings(SEXP settings, int sampleCount, int classCount)
{
    using namespace quill;
    ScreenSettings z;
    z.sampleCount = sampleCount;
    z.classCount = classCount;
    z.treeCount = settingInt(settings, "trees");
    z.maxSplits = settingInt(settings, "max_splits");
    z.nodeSize = settingInt(settings, "node_size");
    // Stays an int until its range has been checked below; only then is it cast to the enum.
    const int score = settingInt(settings, "score");
    z.sharedBags = settingFlag(settings, "shared_bags");
    z.balancedClasses = settingFlag(settings, "balanced_classes");
    z.blockColumns = settingInt(settings, "block_columns");
    // The tree count must stay strictly below SCREEN_TIES. An NA_INTEGER would fail the lower
    // bounds, being the smallest int.
    if (z.treeCount < 1 || z.treeCount >= static_cast<int>(SCREEN_TIES) ||
        z.maxSplits < 0 || z.nodeSize < SMALLEST_CLASS_NODES || score < SCREEN_ERROR ||
        score > SCREEN_GINI || z.blockColumns < 1)
        callError("the settings of the screen are out of range");
    z.score = static_cast<ScreenScore>(score);
    return z;
}

// The 0-based columns to screen: the 1-based ones given, or all of them.
int *screenedColumns(SEXP columns, int columnCount, int &count, quill::Arena &arena)
{
    using namespace quill;
    if (columns == R_NilValue) {
        count = columnCount;
        int *all = arena.array<int>(columnCount);
        for (int c = 0; c < columnCount; c++)
            all[c] = c;
        return all;
    }
    if (TYPEOF(columns) != INTSXP)
        callError("x: the columns to screen must be whole numbers");
    count = LENGTH(columns);
    int *chosen = arena.array<int>(count);
    // Order and repeats are kept as given: columns 5, 2, 5 become 4, 1, 4.
    for (int e = 0; e < count; e++) {
        const int c = INTEGER(columns)[e];
        if (c == NA_INTEGER || c < 1 || c > columnCount)
            callError("x: column %d does not exist", c);
        chosen[e] = c - 1;
    }
    return chosen;
}

// A class without samples would never be drawn into a bootstrap sample.
void requireEveryClass(const int *labels, int n, int K, quill::Arena &arena)
{
    // The labels index size directly, so they must already be known to lie in 1..K; quill_screen
    // runs requireClassCodes first for that reason.
    int *size = arena.array<int>(K);
    for (int s = 0; s < n; s++)
        size[labels[s] - 1]++;
    for (int k = 0; k < K; k++)
        if (size[k] == 0)
            quill::callError("y: class %d has no sample", k + 1);
}

// The key of the streams: the one the R functions drew for a screen in
// parts, else two draws of R's generator now.
quill::StreamKey screenKey(SEXP settings)
{
    SEXP given = quill::settingOf(settings, "key");
    if (given == R_NilValue)
        return quill::drawStreamKey();
    // The bounds are negated comparisons because NaN fails every comparison: !(NaN >= 0.0) is true
    // and the key is refused, where NaN < 0.0 would let it through.
    if (TYPEOF(given) != REALSXP || XLENGTH(given) != 2 || !(REAL(given)[0] >= 0.0) ||
        !(REAL(given)[0] < 1.0) || !(REAL(given)[1] >= 0.0) || !(REAL(given)[1] < 1.0))
        quill::callError("the key of the screen must be two numbers in [0, 1)");
    return quill::streamKeyOf(REAL(given)[0], REAL(given)[1]);
}

} // namespace

// Opens the source, checks the settings, labels and columns against its size, allocates the
// results and runs the kernel. The outputs are pointers handed out by the result list, so the
// kernel fills the list's entries itself and nothing is copied at the end.
extern "C" SEXP quill_screen(SEXP x, SEXP labels, SEXP classCount, SEXP columns, SEXP settings)
{
    using namespace quill;
    Arena arena = rTransientArena();
    const int K = Rf_asInteger(classCount);
    // Read ahead of screenSettings, which needs the sample count and so an open source. A width
    // below 1 is raised to 1 just for the opening; screenSettings then refuses it.
    const int wanted = settingInt(settings, "block_columns");
    ScreenInput input;
    input.source = columnSourceOf(x, wanted < 1 ? 1 : wanted, arena, "x");
    const int n = input.source.sampleCount;
    // An NA class count is the smallest int and stops here too.
    if (K < 2 || n <= K)
        callError("x: needs more samples than classes");
    ScreenSettings z = screenSettings(settings, n, K);
    input.columnBase = settingInt(settings, "column_base");
    if (input.columnBase < 0)
        callError("the settings of the screen are out of range");
    input.classLabel = intVector(labels, n, "y");
    requireClassCodes(input.classLabel, n, K, "y");
    requireEveryClass(input.classLabel, n, K, arena);
    // Also sets input.columnCount, by reference, which sizes the bag counts and the result vectors
    // below.
    input.columns = screenedColumns(columns, input.source.columnCount, input.columnCount, arena);

    const bool keepBags = settingFlag(settings, "keep_bag_counts");
    // With 100 samples, 50 trees and 20 columns, shared bags take 100 * 50 = 5000 counts and
    // separate ones 20 times as many, 100000. The cast of n comes first so that the product is
    // formed in long, not int.
    const long bagSlots = static_cast<long>(n) * z.treeCount *
                          (z.sharedBags ? 1L : static_cast<long>(input.columnCount));
    ResultList results = newResultList(5);
    ScreenOutputs outputs;
    outputs.listings = results.addInts("listings", input.columnCount);
    outputs.errorSum = results.addDoubles("error_sum", input.columnCount);
    outputs.giniSum = results.addDoubles("gini_sum", input.columnCount);
    outputs.score = results.addDoubles("score", input.columnCount);
    // A null pointer tells the kernel that no counts are kept. The entry is still added as NULL,
    // so the list has the same five names either way.
    outputs.bagCounts = keepBags ? results.addInts("bag_counts", bagSlots) : nullptr;
    if (!keepBags)
        results.add("bag_counts", R_NilValue);

    Executor executor = poolExecutor(settingInt(settings, "threads"));
    // Taken after the checks above, so a call they refuse draws no key from R's generator.
    StreamKey key = screenKey(settings);
    RunHooks hooks = rConsoleHooks(false, false);
    Failure failure = runScreen(z, input, outputs, executor, key, arena, hooks);
    if (failure.failed())
        raiseSourceFailure(failure, x, "x");
    UNPROTECT(1);
    return results.list;
}
