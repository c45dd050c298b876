/*
 * Runs the tasks in a plain loop, in ascending index order, whatever worker count is passed.
 */
#include "core/common/executor.h"

namespace quill {

namespace {

void runInPlace(int, int count, TaskFunction task, void *context)
{
    for (int i = 0; i < count; i++)
        task(context, i, 0);
}

} // namespace

Executor inPlaceExecutor() { return Executor{&runInPlace, 1, true}; }

} // namespace quill
