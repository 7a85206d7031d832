#pragma once

#include "Orvo/Export.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace Orvo {

// The threads the framework spreads the work on one picture over: the strips of a JPEG file
// being saved, the runs of one being opened. The correction engine installs its worker pool
// while it runs, so that the codecs work on the engine's threads and on no thread of their own.
class ORVO_FRAMEWORK_API TaskRunner {
public:
    virtual ~TaskRunner();

    // The threads one ParallelFor spreads its tasks over at most, the calling thread included.
    virtual int ThreadCount() const = 0;
    // Runs task(i) for every i in 0 .. count - 1, several at once, and returns when all have
    // returned. No task waits for another.
    virtual void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) = 0;
};

// Installs the runner of the work started from now on; null restores the default runner, which
// runs the tasks one after another on the calling thread. Work under way keeps its runner.
ORVO_FRAMEWORK_API void SetCurrentTaskRunner(std::shared_ptr<TaskRunner> runner);
// The runner installed, or the default one; never null. Held for the work at hand only: the
// engine's stop waits until its pool is let go.
ORVO_FRAMEWORK_API std::shared_ptr<TaskRunner> CurrentTaskRunner();

} // namespace Orvo
