#ifndef QUILL_SOURCE_SCAN_H
#define QUILL_SOURCE_SCAN_H

#include "core/common/arena.h"
#include "core/common/executor.h"
#include "core/common/failure.h"
#include "core/common/run_hooks.h"
#include "core/screen/column_facts.h"
#include "core/screen/column_source.h"

namespace quill {

// The facts of every column of a source (see columnFacts), into facts
// (source.columnCount entries), its blocks read on the executor's workers
// with the hooks' interrupt point between batches of them, so that data
// that live in a file are checked in one pass that holds a few blocks.
Failure scanSource(const ColumnSource &source, ColumnFacts *facts, const Executor &executor,
                   Arena &arena, const RunHooks &hooks);

} // namespace quill

#endif
