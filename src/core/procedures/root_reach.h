#ifndef QUILL_ROOT_REACH_H
#define QUILL_ROOT_REACH_H

#include "core/common/arena.h"
#include "core/procedures/curves_run.h"
#include "core/tree/column_store.h"

namespace quill {

// Whether any variable the lists can reach splits the weighted root: a cut
// between two different values with more than MIN_SIDE_WEIGHT on either
// side.
bool rootSplitsWithinReach(const CurvesSettings &settings, const CurvesData &data,
                           ColumnStore &store, const int *rankedVar, Arena &arena);

} // namespace quill

#endif
