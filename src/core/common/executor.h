#ifndef QUILL_EXECUTOR_H
#define QUILL_EXECUTOR_H

namespace quill {

// Runs count independent tasks, task(context, index, worker) for index
// 0..count-1, on up to `workers` workers (worker numbers 0..workers-1, each
// running one task at a time), and returns when all are done. Tasks must
// not touch R: only the caller's thread may. The core does not know whether
// the tasks run on threads; results never depend on it.
typedef void (*TaskFunction)(void *context, int index, int worker);

struct Executor {
    void (*forEach)(int workers, int count, TaskFunction task, void *context);
    int workers;
    // Every task runs on the caller's thread, so tasks may use the caller's
    // hooks (interrupt checks, R's random stream).
    bool onCallerThread;
    void run(int count, TaskFunction task, void *context) const
    {
        forEach(workers, count, task, context);
    }
};

// Runs every task in turn on the caller's thread, as worker 0.
Executor inPlaceExecutor();

} // namespace quill

#endif
