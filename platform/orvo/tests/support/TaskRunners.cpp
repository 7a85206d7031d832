/*
 * Runs ParallelFor's indices on a fixed pool of threads that share one mutex and one condition
 * variable: ParallelFor publishes the task and count, workers claim indices one by one, and the
 * caller waits until all are done.
 */
#include "support/TaskRunners.h"

namespace OrvoTest {

OwnThreadsRunner::OwnThreadsRunner(int threads)
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

OwnThreadsRunner::~OwnThreadsRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int OwnThreadsRunner::ThreadCount() const
{
    return static_cast<int>(m_threads.size());
}

void OwnThreadsRunner::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task)
{
    // m_calls keeps a second ParallelFor from replacing the task while workers still run the
    // first.
    const std::lock_guard<std::mutex> call(m_calls);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_task = &task;
    m_count = count;
    m_next = 0;
    m_done = 0;
    m_changed.notify_all();
    // Waiting until every index is done keeps `task`, held only by pointer, alive while workers
    // use it; with a count of 0 the wait ends at once.
    m_changed.wait(lock, [&] { return m_done == m_count; });
    m_task = nullptr;
}

std::size_t OwnThreadsRunner::tasksRun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasksRun;
}

std::set<std::thread::id> OwnThreadsRunner::threadsThatRan() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadsThatRan;
}

void OwnThreadsRunner::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || (m_task && m_next < m_count); });
        if (m_stopping)
            return;
        const std::function<void(std::size_t)>& task = *m_task;
        const std::size_t index = m_next++;
        ++m_tasksRun;
        m_threadsThatRan.insert(std::this_thread::get_id());
        // The lock is dropped while the task runs, so other workers can claim indices at the same
        // time.
        lock.unlock();
        task(index);
        lock.lock();
        if (++m_done == m_count)
            m_changed.notify_all();
    }
}

InstalledTaskRunner::InstalledTaskRunner(int threads) : m_runner(std::make_shared<OwnThreadsRunner>(threads))
{
    Orvo::SetCurrentTaskRunner(m_runner);
}

InstalledTaskRunner::~InstalledTaskRunner()
{
    Orvo::SetCurrentTaskRunner(nullptr);
}

} // namespace OrvoTest
