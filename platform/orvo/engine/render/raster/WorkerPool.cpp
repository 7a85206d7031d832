/*
 * Runs numbered tasks from a shared queue of jobs. `run` queues a job only when there are workers
 * and more than one task, then works on it itself. Each worker takes the front job, claims indices
 * from its atomic counter, and pops the job once every index has been handed out. Finished counts
 * are gathered under the job's own mutex, and `run` returns only after every task has finished.
 */
#include "raster/WorkerPool.h"

#include <atomic>

namespace Orvo::Render {

struct WorkerPool::Job
{
    // Points at the caller's function; `run` keeps that function alive by waiting until every task
    // has finished, so no worker calls it afterwards.
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finishedChanged;
    int finished = 0;
    bool failed = false;
};

WorkerPool::WorkerPool(int threads)
{
    // Starts at 1 because the caller of `run` is the remaining thread: threads 4 gives three
    // workers.
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void WorkerPool::work(Job& job)
{
    // Tasks are counted locally and added once under the lock, so a thread takes the job's mutex
    // once per job, and not at all when it claimed no index.
    int done = 0;
    bool failed = false;
    for (int i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        try {
            (*job.task)(i);
        } catch (...) {
            failed = true;
        }
        ++done;
    }
    if (done == 0)
        return;
    std::lock_guard<std::mutex> lock(job.mutex);
    job.finished += done;
    job.failed = job.failed || failed;
    if (job.finished == job.count)
        job.finishedChanged.notify_all();
}

void WorkerPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = jobs_.front();
            // Once every task of the job is handed out, the job leaves the queue.
            if (job->next.load() >= job->count) {
                jobs_.pop_front();
                continue;
            }
        }
        work(*job);
    }
}

bool WorkerPool::run(int taskCount, const std::function<void(int)>& task)
{
    if (taskCount <= 0)
        return true;
    auto job = std::make_shared<Job>();
    job->task = &task;
    job->count = taskCount;
    if (!workers_.empty() && taskCount > 1) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(job);
        }
        wake_.notify_all();
    }
    work(*job);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finishedChanged.wait(lock, [&] { return job->finished == job->count; });
    return !job->failed;
}

} // namespace Orvo::Render
