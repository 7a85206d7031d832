#include "WorkerPool.h"

#include <atomic>

namespace Orvo {

struct WorkerPool::Job {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

namespace {

// Tells whoever replaced a pool that it is gone: its last holder destroyed it.
struct Retirement {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

struct SharedPool {
    std::mutex mutex;
    std::shared_ptr<WorkerPool> pool;
    std::shared_ptr<Retirement> retirement;
};

SharedPool& sharedPool()
{
    static SharedPool shared;
    return shared;
}

// A pool whose destruction, by whichever holder lets it go last, is announced.
std::shared_ptr<WorkerPool> announcedPool(int threadCount, const std::shared_ptr<Retirement>& retirement)
{
    return std::shared_ptr<WorkerPool>(new WorkerPool(threadCount), [retirement](WorkerPool* pool) {
        delete pool;
        std::lock_guard<std::mutex> lock(retirement->mutex);
        retirement->done = true;
        retirement->ended.notify_all();
    });
}

// Puts `next` in place of the shared pool and waits until the one it replaces is gone.
void replaceSharedPool(std::shared_ptr<WorkerPool> next, std::shared_ptr<Retirement> nextRetirement)
{
    SharedPool& shared = sharedPool();
    std::shared_ptr<WorkerPool> previous;
    std::shared_ptr<Retirement> retirement;
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        previous.swap(shared.pool);
        retirement.swap(shared.retirement);
        shared.pool = std::move(next);
        shared.retirement = std::move(nextRetirement);
    }
    if (!previous)
        return;
    previous.reset();
    std::unique_lock<std::mutex> lock(retirement->mutex);
    retirement->ended.wait(lock, [&] { return retirement->done; });
}

int threadsFor(int requested)
{
    if (requested > 0)
        return requested;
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
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done.load(std::memory_order_acquire) == job->count; });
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
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || (job = jobWithWorkLeft()) != nullptr; });
            if (m_stopping)
                return;
        }
        while (runOne(*job)) {
        }
    }
}

std::shared_ptr<WorkerPool> WorkerPool::Instance()
{
    SharedPool& shared = sharedPool();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.pool) {
        shared.retirement = std::make_shared<Retirement>();
        shared.pool = announcedPool(0, shared.retirement);
    }
    return shared.pool;
}

void WorkerPool::Reset(int threadCount)
{
    auto retirement = std::make_shared<Retirement>();
    std::shared_ptr<WorkerPool> next = announcedPool(threadCount, retirement);
    replaceSharedPool(std::move(next), std::move(retirement));
}

void WorkerPool::Stop()
{
    replaceSharedPool(nullptr, nullptr);
}

} // namespace Orvo
