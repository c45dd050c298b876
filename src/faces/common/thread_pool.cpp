#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include "faces/common/thread_pool.h"
#if !defined(_WIN32)
#include <pthread.h>
#endif

namespace quill {

namespace {

// One run of tasks, shared by the workers that take part in it.
struct Job {
    TaskFunction task;
    void *context;
    int count;
    int next;      // next task to hand out
    int unfinished;
    int helpers;   // workers 1.. that take part
};

class ThreadPool {
  public:
    int ensureWorkers(int wanted);
    void run(int count, TaskFunction task, void *context, int workers);
    void stop();

  private:
    void serve(int worker);
    bool takeTask(int *index);
    void finishTask();

    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    Job job = {};
    unsigned long generation = 0;
    bool stopping = false;
};

ThreadPool *pool = nullptr;

#if !defined(_WIN32)
// A forked child (parallel::mclapply, future's multicore) has R's thread
// only: it forgets the parent's workers and starts its own when asked.
void forgetPoolInChild() { pool = nullptr; }
bool forkHandlerSet = false;
#endif

int ThreadPool::ensureWorkers(int wanted)
{
    std::lock_guard<std::mutex> lock(mutex);
    while (static_cast<int>(threads.size()) + 1 < wanted) {
        try {
            threads.emplace_back(&ThreadPool::serve, this, static_cast<int>(threads.size()) + 1);
        } catch (...) {
            break; // the system starts no more threads: make do with those there are
        }
    }
    int available = static_cast<int>(threads.size()) + 1;
    return wanted < available ? wanted : available;
}

bool ThreadPool::takeTask(int *index)
{
    if (job.next >= job.count)
        return false;
    *index = job.next++;
    return true;
}

void ThreadPool::finishTask()
{
    if (--job.unfinished == 0)
        done.notify_all();
}

void ThreadPool::serve(int worker)
{
    unsigned long seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping)
            return;
        seen = generation;
        if (worker > job.helpers)
            continue;
        int index;
        while (takeTask(&index)) {
            lock.unlock();
            job.task(job.context, index, worker);
            lock.lock();
            finishTask();
        }
    }
}

void ThreadPool::run(int count, TaskFunction task, void *context, int workers)
{
    std::unique_lock<std::mutex> lock(mutex);
    job = Job{task, context, count, 0, count, workers - 1};
    generation++;
    wake.notify_all();
    int index;
    while (takeTask(&index)) {
        lock.unlock();
        task(context, index, 0);
        lock.lock();
        finishTask();
    }
    done.wait(lock, [&] { return job.unfinished == 0; });
}

void ThreadPool::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread &t : threads)
        t.join();
    threads.clear();
}

void runOnPool(void *self, int count, TaskFunction task, void *context)
{
    Executor *executor = static_cast<Executor *>(self);
    if (count <= 0)
        return;
    if (executor->workers <= 1) {
        for (int i = 0; i < count; i++)
            task(context, i, 0);
        return;
    }
    pool->run(count, task, context, executor->workers);
}

// An executor refers to itself to know its worker count when it runs; the
// pool keeps one per worker count (at most a few hundred threads are asked).
const int MAX_POOL_WORKERS = 1024;
Executor executors[MAX_POOL_WORKERS + 1];

} // namespace

Executor poolExecutor(int threads)
{
    if (threads < 1)
        threads = 1;
    if (threads > MAX_POOL_WORKERS)
        threads = MAX_POOL_WORKERS;
    int workers = 1;
    if (threads > 1) {
#if !defined(_WIN32)
        if (!forkHandlerSet)
            forkHandlerSet = pthread_atfork(nullptr, nullptr, &forgetPoolInChild) == 0;
#endif
        if (!pool)
            pool = new (std::nothrow) ThreadPool();
        if (pool)
            workers = pool->ensureWorkers(threads);
    }
    Executor &executor = executors[workers];
    executor = Executor{&runOnPool, &executor, workers};
    return executor;
}

void stopThreadPool()
{
    if (!pool)
        return;
    pool->stop();
    delete pool;
    pool = nullptr;
}

} // namespace quill
