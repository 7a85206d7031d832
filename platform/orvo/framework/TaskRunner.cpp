#include "Orvo/TaskRunner.h"

#include <mutex>
#include <utility>

namespace Orvo {

namespace {

// The runner while none is installed: the calling thread alone.
class CallingThreadRunner : public TaskRunner {
public:
    int ThreadCount() const override { return 1; }
    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) override
    {
        for (std::size_t i = 0; i < count; ++i)
            task(i);
    }
};

struct InstalledRunner {
    std::mutex mutex;
    std::shared_ptr<TaskRunner> runner;
};

InstalledRunner& installed()
{
    static InstalledRunner runner;
    return runner;
}

} // namespace

TaskRunner::~TaskRunner() = default;

void SetCurrentTaskRunner(std::shared_ptr<TaskRunner> runner)
{
    std::shared_ptr<TaskRunner> previous;
    InstalledRunner& current = installed();
    std::lock_guard<std::mutex> lock(current.mutex);
    // The previous runner is released outside the lock: the last release of a pool joins its threads.
    previous = std::exchange(current.runner, std::move(runner));
}

std::shared_ptr<TaskRunner> CurrentTaskRunner()
{
    InstalledRunner& current = installed();
    {
        std::lock_guard<std::mutex> lock(current.mutex);
        if (current.runner)
            return current.runner;
    }
    static const std::shared_ptr<TaskRunner> callingThread = std::make_shared<CallingThreadRunner>();
    return callingThread;
}

} // namespace Orvo
