#pragma once

#include "Orvo/Export.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvo {

class Progress;

// A set of work items that Agent::ScheduleProcess fills and Run executes on
// the engine's worker threads.
class ORVO_ENGINE_API ThreadGraph {
public:
    // One item; false means it failed.
    using Task = std::function<bool(Progress* progress)>;

    ThreadGraph();
    ~ThreadGraph();
    ThreadGraph(const ThreadGraph&) = delete;
    ThreadGraph& operator=(const ThreadGraph&) = delete;

    void AddTask(Task task);
    int TaskCount() const { return static_cast<int>(m_tasks.size()); }

    // Runs every item, in parallel, and empties the graph. True when every
    // item succeeded and the progress was not cancelled. `label` names the
    // run in log lines.
    bool Run(Progress* progress, const std::string& label);

private:
    std::vector<Task> m_tasks;
};

} // namespace Orvo
