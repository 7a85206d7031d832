// engine_bench: performance figures of the correction engine, one
// "name=value" line each. Not a test; run it by hand on a quiet machine:
//
//     engine_bench [--threads N] [--only GROUP]
//
// --threads N runs the bench on N of the cores it may run on: every thread it
// starts shares them (the engine's workers, the codecs' decode and encode
// threads, the reference libraries' threads and the program it runs), as
// under `taskset`. Without it, all of them.

#include "BenchRegistry.h"

#include "Orvo/CorrectionEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <sched.h>
#include <unistd.h>

namespace {

// The reference figures left out because their libraries were not found when the bench was built.
std::string missingReferences()
{
    std::string missing;
#ifndef ENGINE_BENCH_HAVE_VIPS
    missing += " libvips (save_job_vs_vips)";
#endif
#ifndef ENGINE_BENCH_HAVE_OPENCV
    missing += " OpenCV (opencv_remap_ms, all_bilinear_vs_opencv, all_bicubic_vs_opencv)";
#endif
    return missing;
}

// Said first and last, on both outputs, so that no one takes a run without them for a whole one.
void warnOfMissingReferences()
{
    const std::string missing = missingReferences();
    if (missing.empty())
        return;
    const std::string warning = "WARNING: engine_bench was built without" + missing +
                                ": those reference figures are missing. Install them with "
                                "scripts/install-deps.sh bench, then configure and build again.";
    std::printf("# %s\n", warning.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", warning.c_str());
}

// Binds the process to the first `count` of the cores it may run on; the threads started from now
// on inherit it. False when fewer cores are allowed.
bool bindToCores(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) < count)
        return false;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    return sched_setaffinity(0, sizeof(chosen), &chosen) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    BenchContext context;
    // By default the engine's own choice: one thread per core the bench may run on.
    context.threads = 0;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            context.threads = std::atoi(argv[++i]);
            if (context.threads < 1) {
                std::fprintf(stderr, "--threads needs a positive number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--threads N] [--only GROUP]\n", argv[0]);
            return 2;
        }
    }

    if (context.threads > 0 && !bindToCores(context.threads)) {
        std::fprintf(stderr, "--threads %d: the bench may not run on that many cores\n", context.threads);
        return 2;
    }

    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("engine_bench." + std::to_string(::getpid()));
    fs::create_directories(work);
    context.workFolder = work.string();

    // The engine's start-up line names its threads and the vector instructions it samples with.
    Orvo::SetLoggingToUseCallback([](Orvo::LogLevel, const char*, const char* message) {
        if (std::strncmp(message, "engine started", 14) == 0)
            std::printf("# %s\n", message);
    });
    Orvo::Engine::Configuration configuration;
    configuration.workerThreadCount = context.threads;
    Orvo::Engine::Initialize(configuration);
    context.threads = Orvo::Engine::GetConfiguration().workerThreadCount;
    Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
    Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);
    warnOfMissingReferences();
    context.report("threads", context.threads);
    for (const BenchGroup::Entry& group : BenchGroup::all()) {
        if (only.empty() || only == group.name)
            group.body(context);
    }
    warnOfMissingReferences();
    Orvo::Engine::Finalize();
    fs::remove_all(work);
    return 0;
}
