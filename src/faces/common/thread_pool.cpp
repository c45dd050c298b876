#include <atomic>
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

// One run of tasks, shared by the workers that take part in it. Tasks are
// claimed and counted without the lock; the lock guards the job itself and
// the count of workers inside it, so that the next job never starts while a
// worker still reads this one.
struct Job {
    TaskFunction task;
    void *context;
    int count;
    int helpers; // workers 1.. that take part
};

class ThreadPool {
  public:
    int ensureWorkers(int wanted);
    void run(int count, TaskFunction task, void *context, int workers);
    void stop();

  private:
    void serve(int worker);
    void work(const Job &job, int worker);

    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    Job job = {};
    std::atomic<int> next{0}, unfinished{0};
    int inside = 0; // workers other than R's thread working on the job
    unsigned long generation = 0;
    bool stopping = false;
};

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

void ThreadPool::work(const Job &current, int worker)
{
    for (int index = next.fetch_add(1); index < current.count; index = next.fetch_add(1)) {
        current.task(current.context, index, worker);
        unfinished.fetch_sub(1);
    }
}

void ThreadPool::serve(int worker)
{
    std::unique_lock<std::mutex> lock(mutex);
    unsigned long seen = generation; // jobs before this thread are not its
    for (;;) {
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping)
            return;
        seen = generation;
        if (worker > job.helpers)
            continue;
        Job current = job;
        inside++;
        lock.unlock();
        work(current, worker);
        lock.lock();
        if (--inside == 0)
            done.notify_all();
    }
}

void ThreadPool::run(int count, TaskFunction task, void *context, int workers)
{
    Job current = {task, context, count, workers - 1};
    {
        // A worker still inside the last job reads its counters: wait for
        // it to leave before they are reset.
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return inside == 0; });
        job = current;
        next.store(0);
        unfinished.store(count);
        generation++;
    }
    wake.notify_all();
    work(current, 0);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return unfinished.load() == 0 && inside == 0; });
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

ThreadPool *pool = nullptr;

#if !defined(_WIN32)
// A forked child (parallel::mclapply, future's multicore) has R's thread
// only: it forgets the parent's workers and starts its own when asked.
void forgetPoolInChild() { pool = nullptr; }
bool forkHandlerSet = false;
#endif

void runOnPool(int workers, int count, TaskFunction task, void *context)
{
    if (count <= 0)
        return;
    if (workers <= 1) {
        for (int i = 0; i < count; i++)
            task(context, i, 0);
        return;
    }
    pool->run(count, task, context, workers);
}

// More workers than this are never started.
const int MAX_POOL_WORKERS = 1024;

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
    return Executor{&runOnPool, workers, false};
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
