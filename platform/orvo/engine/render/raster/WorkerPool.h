#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvo::Render {

// The engine's own worker threads. `run` spreads numbered tasks over the workers and the
// calling thread and returns when all are done; several callers may run at once.
class WorkerPool
{
public:
    // `threads` counts the calling thread: 1 runs everything on the caller.
    explicit WorkerPool(int threads);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return int(workers_.size()) + 1; }
    // False when a task threw; the other tasks still ran.
    bool run(int taskCount, const std::function<void(int)>& task);

private:
    struct Job;
    void workerLoop();
    static void work(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace Orvo::Render
