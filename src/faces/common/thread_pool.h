#ifndef QUILL_THREAD_POOL_H
#define QUILL_THREAD_POOL_H

#include "core/common/executor.h"

namespace quill {

// The library's worker threads: started when a call first asks for them,
// kept for the next calls, and stopped when R unloads the library. R's
// thread takes part as worker 0 and returns only when every task is done,
// so a call can be left (an error, an interrupt) between two runs without
// leaving anything behind. The workers never touch R.
//
// Returns an executor on up to `threads` workers; fewer when the system
// refuses to start more threads (a fixed number of workers gives the same
// results as any other).
Executor poolExecutor(int threads);

// Stops and joins the workers (from R_unload_quill).
void stopThreadPool();

} // namespace quill

#endif
