/*
 * Collects tasks and runs them once, in parallel on the engine's worker pool. Progress is reported
 * as the fraction of tasks finished, and the run fails if any task fails or the progress is
 * cancelled.
 */
#include "Orvo/ThreadGraph.h"

#include "EngineLog.h"
#include "Orvo/Progress.h"
#include "WorkerPool.h"

#include <atomic>

namespace Orvo {

ThreadGraph::ThreadGraph() = default;

ThreadGraph::~ThreadGraph() = default;

void ThreadGraph::AddTask(Task task)
{
    if (task)
        m_tasks.push_back(std::move(task));
}

bool ThreadGraph::Run(Progress* progress, const std::string& label)
{
    std::vector<Task> tasks;
    // Swapping the list out empties the graph, so each task runs at most once and tasks added
    // later belong to the next run.
    tasks.swap(m_tasks);
    std::atomic<bool> allSucceeded{true};
    std::atomic<std::size_t> finished{0};
    const std::shared_ptr<WorkerPool> pool = WorkerPool::Instance();
    pool->ParallelFor(tasks.size(), [&](std::size_t index) {
        // After a cancel, the remaining tasks are skipped and the run is marked failed; skipped
        // tasks do not count toward the fraction.
        if (progress && progress->IsCancelled()) {
            allSucceeded = false;
            return;
        }
        if (!tasks[index](progress))
            allSucceeded = false;
        // For example, with 4 tasks the third to finish reports 0.75; the order of finishing sets
        // the fraction, not the index.
        const std::size_t count = finished.fetch_add(1) + 1;
        if (progress)
            progress->SetFraction(double(count) / double(tasks.size()));
    });
    // Cancel is checked again here, so a cancel that arrives after the last task still fails the
    // run.
    const bool succeeded = allSucceeded && !(progress && progress->IsCancelled());
    if (succeeded && progress)
        progress->SetFraction(1.0); // the last report above may have come from an earlier item
    if (!succeeded)
        engineLog(kLogLevelWarning, "thread graph %s did not complete", label.c_str());
    return succeeded;
}

} // namespace Orvo
