#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvo {

// The engine's own worker threads. ParallelFor runs `body(i)` for every i in
// 0 .. count - 1 spread over the workers and the calling thread, and returns
// when all are done. Several threads may run jobs at once, and a body may
// start a nested job.
class WorkerPool {
public:
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(m_threads.size()) + 1; }
    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body);
    // As ParallelFor, but `cancelled` (may be empty) is asked before each index: once it
    // answers true, the indices not yet begun are passed over, so the threads are free again
    // as soon as the bodies under way are done. False when it was cancelled.
    bool ParallelForUntilCancelled(std::size_t count, const std::function<bool()>& cancelled,
                                   const std::function<void(std::size_t)>& body);

    // The pool of the running engine, shared with the caller for as long as
    // it keeps it: a render keeps it from its first tile to its last, so no
    // render outlives the pool it runs on. One with a thread per core when
    // the engine was not started.
    static std::shared_ptr<WorkerPool> Instance();
    // Starts a new shared pool (0 threads: one per core) in place of the
    // current one, or none (Stop). Both return once the work in flight on
    // the pool they replace has ended and its threads are gone; never call
    // them while holding a pool. Called by the engine.
    static void Reset(int threadCount);
    static void Stop();

private:
    struct Job;
    void workerLoop();
    // The first queued job with indices left to take (under m_mutex), or null.
    std::shared_ptr<Job> jobWithWorkLeft() const;
    static bool runOne(Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    // Jobs queued so far, which idle workers watch for a moment before they sleep.
    std::atomic<std::size_t> m_jobsQueued{0};
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace Orvo
