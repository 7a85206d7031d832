#pragma once

#include "Orvo/TaskRunner.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace OrvoTest {

// A task runner with `threads` threads of its own, all started with it: every task runs on one
// of them, never on the thread that asked. It keeps count of the tasks run and of the threads
// that ran them.
class OwnThreadsRunner : public Orvo::TaskRunner {
public:
    explicit OwnThreadsRunner(int threads);
    ~OwnThreadsRunner() override;
    OwnThreadsRunner(const OwnThreadsRunner&) = delete;
    OwnThreadsRunner& operator=(const OwnThreadsRunner&) = delete;

    int ThreadCount() const override;
    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) override;

    std::size_t tasksRun() const;
    std::set<std::thread::id> threadsThatRan() const;

private:
    void work();

    std::mutex m_calls; // one ParallelFor at a time
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void(std::size_t)>* m_task = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    std::size_t m_done = 0;
    bool m_stopping = false;
    std::size_t m_tasksRun = 0;
    std::set<std::thread::id> m_threadsThatRan;
    std::vector<std::thread> m_threads;
};

// Installs a runner of `threads` threads of its own as the framework's for as long as it lives,
// and the default one again after.
class InstalledTaskRunner {
public:
    explicit InstalledTaskRunner(int threads);
    ~InstalledTaskRunner();
    InstalledTaskRunner(const InstalledTaskRunner&) = delete;
    InstalledTaskRunner& operator=(const InstalledTaskRunner&) = delete;

    OwnThreadsRunner& runner() const { return *m_runner; }

private:
    std::shared_ptr<OwnThreadsRunner> m_runner;
};

} // namespace OrvoTest
