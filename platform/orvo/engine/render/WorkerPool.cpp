#include "WorkerPool.h"

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

#include <sched.h>

namespace Orvo {

namespace {

// A render asks for several short jobs in a row (the checks of the automatic crop, the level
// choice before the tiles), and waking a sleeping thread can take longer than such a job: a
// thread that runs out of work watches for the next job, or for its job's end, this long
// before it sleeps.
constexpr std::chrono::microseconds kWatchBeforeSleeping{200};

// Yields until `ready` answers true or the watch is over; what `ready` answered last.
template <typename Ready>
bool watchFor(const Ready& ready)
{
    const auto end = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

struct WorkerPool::Job {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

namespace {

struct SharedPool {
    std::mutex mutex;
    std::shared_ptr<WorkerPool> pool;
    std::future<void> retired; // ready once the pool's last holder has destroyed it
};

SharedPool& sharedPool()
{
    static SharedPool shared;
    return shared;
}

// A pool whose destruction, by whichever holder lets it go last, makes `retired` ready.
std::shared_ptr<WorkerPool> announcedPool(int threadCount, std::future<void>* retired)
{
    auto announcement = std::make_shared<std::promise<void>>();
    *retired = announcement->get_future();
    return std::shared_ptr<WorkerPool>(new WorkerPool(threadCount), [announcement](WorkerPool* pool) {
        delete pool;
        announcement->set_value();
    });
}

// Puts `next` in place of the shared pool and waits until the one it replaces is gone.
void replaceSharedPool(std::shared_ptr<WorkerPool> next, std::future<void> nextRetired)
{
    SharedPool& shared = sharedPool();
    std::shared_ptr<WorkerPool> previous;
    std::future<void> retired;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        previous = std::exchange(shared.pool, std::move(next));
        retired = std::exchange(shared.retired, std::move(nextRetired));
    }
    if (!previous)
        return;
    previous.reset();
    retired.wait();
}

// One thread per core this process may run on: a process bound to two cores (taskset, a
// container's cpuset) that started one per core of the machine would have its threads take
// turns on those two.
int threadsFor(int requested)
{
    if (requested > 0)
        return requested;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) == 0 && CPU_COUNT(&usable) > 0)
        return CPU_COUNT(&usable);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

} // namespace

WorkerPool::WorkerPool(int threadCount)
{
    const int workers = threadsFor(threadCount) - 1; // the calling thread works too
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

// Runs one index of the job; false when none was left to take.
bool WorkerPool::runOne(Job& job)
{
    const std::size_t index = job.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= job.count)
        return false;
    (*job.body)(index);
    if (job.done.fetch_add(1, std::memory_order_acq_rel) + 1 == job.count) {
        std::lock_guard<std::mutex> lock(job.mutex);
        job.finished.notify_all();
    }
    return true;
}

void WorkerPool::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body)
{
    if (count == 0)
        return;
    if (count == 1 || m_threads.empty()) {
        for (std::size_t i = 0; i < count; ++i)
            body(i);
        return;
    }
    auto job = std::make_shared<Job>();
    job->count = count;
    job->body = &body;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
        m_jobsQueued.fetch_add(1, std::memory_order_relaxed);
    }
    m_wake.notify_all();
    while (runOne(*job)) {
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
            if (*it == job) {
                m_jobs.erase(it);
                break;
            }
        }
    }
    const auto allDone = [&] { return job->done.load(std::memory_order_acquire) == job->count; };
    if (watchFor(allDone))
        return;
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, allDone);
}

bool WorkerPool::ParallelForUntilCancelled(std::size_t count, const std::function<bool()>& cancelled,
                                           const std::function<void(std::size_t)>& body)
{
    std::atomic<bool> stopped{false};
    ParallelFor(count, [&](std::size_t index) {
        if (stopped.load(std::memory_order_relaxed) || (cancelled && cancelled())) {
            stopped.store(true, std::memory_order_relaxed);
            return;
        }
        body(index);
    });
    return !stopped.load();
}

std::shared_ptr<WorkerPool::Job> WorkerPool::jobWithWorkLeft() const
{
    for (const auto& candidate : m_jobs) {
        if (candidate->next.load(std::memory_order_relaxed) < candidate->count)
            return candidate;
    }
    return nullptr;
}

void WorkerPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        std::size_t queued = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || (job = jobWithWorkLeft()) != nullptr; });
            if (m_stopping)
                return;
            queued = m_jobsQueued.load(std::memory_order_relaxed);
        }
        while (runOne(*job)) {
        }
        // A job queued since this one was taken is found at once by the wait above.
        watchFor([&] { return m_jobsQueued.load(std::memory_order_relaxed) != queued; });
    }
}

std::shared_ptr<WorkerPool> WorkerPool::Instance()
{
    SharedPool& shared = sharedPool();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.pool)
        shared.pool = announcedPool(0, &shared.retired);
    return shared.pool;
}

void WorkerPool::Reset(int threadCount)
{
    std::future<void> retired;
    std::shared_ptr<WorkerPool> next = announcedPool(threadCount, &retired);
    replaceSharedPool(std::move(next), std::move(retired));
}

void WorkerPool::Stop()
{
    replaceSharedPool(nullptr, std::future<void>());
}

} // namespace Orvo
