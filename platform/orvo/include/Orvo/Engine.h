#pragma once

#include "Orvo/Export.h"
#include "Orvo/Logging.h"

#include <cstdint>
#include <string>

namespace Orvo {

// A correction the engine can apply, registered once at start-up.
class ORVO_ENGINE_API Correction {
public:
    virtual ~Correction();
    // The correction's name ("Distortion", "Keystoning").
    virtual const char* Name() const = 0;
};

// Start-up and shut-down of the correction engine.
class ORVO_ENGINE_API Engine {
public:
    // The two memory pools bound what the engine allocates for itself; the
    // picture's pixels and the blocks a caller renders into are the caller's
    // and count in neither.
    struct Configuration {
        // Memory the engine keeps between renders: the reduced levels of the
        // pictures, dropped least recently used first. A render holds the
        // levels it samples until it ends, so while renders run the memory in
        // use may pass this by what they hold.
        std::uint64_t tilePoolMaxBytes = 256ull << 20;
        // Memory the working buffer of one render may take: a process
        // (Agent::ScheduleProcess) renders its region in strips no larger.
        std::uint64_t algorithmPoolMaxBytes = 512ull << 20;
        // Folder of film-grain data; unused when empty.
        std::string grainDataPath;
        // Coarsest reduction level (power of two) the engine renders;
        // coarser requests are served at this level.
        int maxPreviewLevel = 10;
        // Worker threads of the engine, which the framework's codecs work on
        // too (its task runner while the engine runs); 0 uses one per
        // processor core the process may run on.
        int workerThreadCount = 0;
    };

    // Starts the engine with its worker threads. Calling it again after
    // Finalize starts it anew; calling it while running changes nothing
    // and returns true.
    static bool Initialize(const Configuration& configuration);
    // Waits for the renders in flight, stops the worker threads and forgets
    // the registered corrections. Never called from within a render.
    static void Finalize();
    static bool IsInitialized();
    // The configuration in force (the defaults before Initialize).
    static Configuration GetConfiguration();

    // Takes over `correction`; false (and the correction deleted) for null
    // or when one of the same name is registered already.
    static bool RegisterCorrection(Correction* correction);
    static bool IsCorrectionRegistered(const std::string& name);
};

// Receives every message the engine writes, besides the framework's logger.
using LoggingCallback = void (*)(LogLevel level, const char* category, const char* message);
// Installs the callback; null removes it.
ORVO_ENGINE_API void SetLoggingToUseCallback(LoggingCallback callback);

} // namespace Orvo
