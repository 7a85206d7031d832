/*
 * Holds the engine's process-wide state and its start and stop sequence. Initialize stores the
 * configuration and sizes the shared level cache. It then starts the worker pool and installs it
 * as the framework's task runner. Finalize undoes these steps once the work in flight has ended,
 * and it drops the registered corrections. A lifecycle mutex serialises start and stop, while the
 * state mutex guards the flag, configuration and correction list that other threads read. Engine
 * messages go to the framework log and to an optional callback held atomically.
 */
#include "Orvo/Engine.h"

#include "EngineLog.h"
#include "EngineMemory.h"
#include "Orvo/TaskRunner.h"
#include "WorkerPool.h"
#include "raster/LevelCache.h"
#include "raster/Samplers.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Orvo {

namespace {

constexpr const char* kCategory = "Engine";

struct EngineState {
    // Held for a whole start or stop, which waits for the renders in flight;
    // those read the state below, so it has a mutex of its own.
    std::mutex lifecycle;
    std::mutex mutex;
    bool initialized = false;
    Engine::Configuration configuration;
    // Owns each registered correction; RegisterCorrection keeps the names unique.
    std::vector<std::unique_ptr<Correction>> corrections;
};

// A function-local static, built on first use whatever the order of static initialisation.
EngineState& state()
{
    static EngineState engineState;
    return engineState;
}

// Read without a lock on every engineLog call from any thread, hence atomic.
std::atomic<LoggingCallback> g_loggingCallback{nullptr};

// The engine's worker pool as the framework's task runner, so that the codecs work on the
// engine's threads. Installed while the engine runs; the pool lives as long as work holds it.
class PoolTaskRunner : public TaskRunner {
public:
    explicit PoolTaskRunner(std::shared_ptr<WorkerPool> pool) : m_pool(std::move(pool)) {}

    int ThreadCount() const override { return m_pool->ThreadCount(); }
    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) override
    {
        m_pool->ParallelFor(count, task);
    }

private:
    const std::shared_ptr<WorkerPool> m_pool;
};

// Clamps a 64-bit limit to size_t, so on a 32-bit build a limit above 4 GiB becomes the largest
// size_t rather than wrapping.
std::size_t poolBytes(std::uint64_t limit)
{
    return std::size_t(std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max()));
}

} // namespace

Render::LevelCache& engineLevelCache()
{
    // Built with the default tile pool limit on first use; Initialize and Finalize then set the
    // limit they need.
    static Render::LevelCache cache(poolBytes(Engine::Configuration().tilePoolMaxBytes));
    return cache;
}

std::size_t renderWorkingBytes()
{
    // Reads the live configuration, so after Finalize this is the default algorithm pool limit.
    return poolBytes(Engine::GetConfiguration().algorithmPoolMaxBytes);
}

Correction::~Correction() = default;

bool Engine::Initialize(const Configuration& configuration)
{
    EngineState& engine = state();
    std::lock_guard<std::mutex> lifecycle(engine.lifecycle);
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        // A second Initialize keeps the first configuration and still returns true.
        if (engine.initialized)
            return true;
        engine.configuration = configuration;
        engine.initialized = true;
    }
    // The state mutex is released while the pool starts; the lifecycle lock still keeps a
    // concurrent Finalize out.
    engineLevelCache().setLimit(poolBytes(configuration.tilePoolMaxBytes));
    WorkerPool::Reset(configuration.workerThreadCount);
    {
        // The configuration in force names the threads the engine started.
        std::lock_guard<std::mutex> lock(engine.mutex);
        // Replaces the requested count with the count the pool actually started, so
        // GetConfiguration reports running threads, not the request.
        engine.configuration.workerThreadCount = WorkerPool::Instance()->ThreadCount();
    }
    SetCurrentTaskRunner(std::make_shared<PoolTaskRunner>(WorkerPool::Instance()));
    const std::string& samplerNote = Render::samplerInstructionsInUse().note;
    if (!samplerNote.empty())
        engineLog(kLogLevelWarning, "%s", samplerNote.c_str());
    engineLog(kLogLevelInfo,
              "engine started: %d worker threads, tile pool %llu bytes, algorithm pool %llu bytes, %s samplers",
              WorkerPool::Instance()->ThreadCount(), static_cast<unsigned long long>(configuration.tilePoolMaxBytes),
              static_cast<unsigned long long>(configuration.algorithmPoolMaxBytes), Render::rowSamplerInstructions());
    return true;
}

void Engine::Finalize()
{
    EngineState& engine = state();
    std::lock_guard<std::mutex> lifecycle(engine.lifecycle);
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        if (!engine.initialized)
            return;
        // Clearing the flag first makes IsInitialized report false while the pool is still
        // stopping.
        engine.initialized = false;
    }
    // The renders and codecs in flight end on the threads they started on; only
    // then do the corrections and the configuration they read go.
    SetCurrentTaskRunner(nullptr);
    WorkerPool::Stop();
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        engine.corrections.clear();
        engine.configuration = Configuration();
    }
    // Returns the cache to the default limit it had before Initialize.
    engineLevelCache().setLimit(poolBytes(Configuration().tilePoolMaxBytes));
    engineLog(kLogLevelInfo, "engine stopped");
}

bool Engine::IsInitialized()
{
    EngineState& engine = state();
    std::lock_guard<std::mutex> lock(engine.mutex);
    return engine.initialized;
}

Engine::Configuration Engine::GetConfiguration()
{
    EngineState& engine = state();
    std::lock_guard<std::mutex> lock(engine.mutex);
    return engine.configuration;
}

// Ownership is taken at once, so a correction refused as a duplicate is deleted on return; a null
// pointer gives false.
bool Engine::RegisterCorrection(Correction* correction)
{
    std::unique_ptr<Correction> owned(correction);
    if (!owned)
        return false;
    EngineState& engine = state();
    std::lock_guard<std::mutex> lock(engine.mutex);
    for (const auto& registered : engine.corrections) {
        // Names are compared as text, not as pointers.
        if (std::string(registered->Name()) == owned->Name()) {
            engineLog(kLogLevelWarning, "correction %s is registered already", owned->Name());
            return false;
        }
    }
    engine.corrections.push_back(std::move(owned));
    return true;
}

bool Engine::IsCorrectionRegistered(const std::string& name)
{
    EngineState& engine = state();
    std::lock_guard<std::mutex> lock(engine.mutex);
    for (const auto& registered : engine.corrections) {
        if (name == registered->Name())
            return true;
    }
    return false;
}

void SetLoggingToUseCallback(LoggingCallback callback)
{
    g_loggingCallback.store(callback, std::memory_order_release);
}

// Messages longer than 1023 characters are cut by vsnprintf; the log and the callback get the same
// text.
void engineLog(LogLevel level, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log(level, kCategory, "%s", buffer);
    if (LoggingCallback callback = g_loggingCallback.load(std::memory_order_acquire))
        callback(level, kCategory, buffer);
}

} // namespace Orvo
