/*
 * Tests of Engine start and stop, correction registration, the task runner the engine lends to the
 * framework, how Agent holds its image, targets, filter and profile, and ThreadGraph. A test that
 * calls Engine::Initialize ends with Engine::Finalize. After Finalize the registrations are gone
 * and the framework's runner has one thread again, so the next test starts clean. The
 * sampler-setting test only runs when its environment variable is set for that run.
 */
#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Orvo;

namespace {

// A 40×30 RGB 8-bit image. Its block is destroyed as soon as the image exists, and the caller gets
// one reference to release.
Image* smallImage()
{
    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 40, 30);
    Image* image = CreateImageFromPixelData(block);
    PixelData::Destroy(block);
    return image;
}

} // namespace

// Registration is by name: a second Keystoning is refused as a duplicate, a null correction is
// refused, and Finalize forgets every registration.
TEST(Engine, RegistersEachCorrectionOnce)
{
    Engine::Configuration configuration;
    configuration.workerThreadCount = 3;
    ASSERT_TRUE(Engine::Initialize(configuration));
    EXPECT_TRUE(Engine::IsInitialized());
    EXPECT_EQ(Engine::GetConfiguration().workerThreadCount, 3);
    EXPECT_TRUE(Engine::RegisterCorrection(DistortionCorrection::CreateV2()));
    EXPECT_TRUE(Engine::RegisterCorrection(new Keystoning));
    EXPECT_FALSE(Engine::RegisterCorrection(new Keystoning));
    EXPECT_FALSE(Engine::RegisterCorrection(nullptr));
    EXPECT_TRUE(Engine::IsCorrectionRegistered("Distortion"));
    EXPECT_TRUE(Engine::IsCorrectionRegistered("Keystoning"));
    Engine::Finalize();
    EXPECT_FALSE(Engine::IsInitialized());
    EXPECT_FALSE(Engine::IsCorrectionRegistered("Keystoning"));
}

// Before Initialize and after Finalize the current runner has one thread; while the engine runs,
// it is the engine's runner with the configured three.
TEST(Engine, LendsItsWorkerThreadsToTheFrameworkWhileItRuns)
{
    EXPECT_EQ(CurrentTaskRunner()->ThreadCount(), 1) << "before the start";
    Engine::Configuration configuration;
    configuration.workerThreadCount = 3;
    ASSERT_TRUE(Engine::Initialize(configuration));
    {
        const std::shared_ptr<TaskRunner> runner = CurrentTaskRunner();
        EXPECT_EQ(runner->ThreadCount(), 3);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        // The tasks run at the same time, so the set of thread ids is filled under a mutex.
        runner->ParallelFor(64, [&](std::size_t) {
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        // This bounds the threads by the worker count; it does not require every worker to take a
        // task.
        EXPECT_LE(threads.size(), 3u);
    }
    Engine::Finalize();
    EXPECT_EQ(CurrentTaskRunner()->ThreadCount(), 1) << "after the stop";
}

// A process bound to some cores (taskset, a container) starts a thread per core it may use,
// codecs included, not one per core of the machine.
TEST(Engine, StartsAThreadPerCoreItMayRunOn)
{
    // Keeps the full affinity set, then binds the process to the first two cores it may use. On a
    // one-core process that set holds one core, and the checks compare with CPU_COUNT(&two), so
    // they still hold.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all))
            CPU_SET(cpu, &two);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    ASSERT_TRUE(Engine::Initialize(Engine::Configuration()));
    const int started = Engine::GetConfiguration().workerThreadCount;
    const int lent = CurrentTaskRunner()->ThreadCount();
    Engine::Finalize();
    // The full set is restored before the expectations, so a failed check cannot leave later tests
    // bound to two cores.
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(started, CPU_COUNT(&two));
    EXPECT_EQ(lent, CPU_COUNT(&two));
}

// Run by a test entry of its own with ORVO_SAMPLER_INSTRUCTIONS=neon, as the engine reads the
// setting once per process.
TEST(EngineStart, LogsASamplerSettingItCannotFollow)
{
    // Skips unless the setting is exactly neon.
    const char* setting = std::getenv("ORVO_SAMPLER_INSTRUCTIONS");
    if (!setting || std::string(setting) != "neon") {
        GTEST_SKIP() << "runs with ORVO_SAMPLER_INSTRUCTIONS=neon";
    }
    // Static, so the callback can reach it without capturing anything.
    static std::vector<std::pair<LogLevel, std::string>> lines;
    SetLoggingToUseCallback([](LogLevel level, const char*, const char* message) { lines.emplace_back(level, message); });
    ASSERT_TRUE(Engine::Initialize(Engine::Configuration()));
    Engine::Finalize();
    SetLoggingToUseCallback(nullptr);

    std::string chosen;
    for (const auto& [level, line] : lines) {
        // "; sampling with " is 16 characters, so the text after it is the name of the samplers
        // actually chosen. That line must be a warning.
        const std::size_t sampling = line.find("; sampling with ");
        if (line.find("ORVO_SAMPLER_INSTRUCTIONS=neon") != std::string::npos && sampling != std::string::npos) {
            EXPECT_EQ(level, kLogLevelWarning) << line;
            chosen = line.substr(sampling + 16);
        }
    }
    ASSERT_FALSE(chosen.empty()) << "no line about the setting";
    bool started = false;
    for (const auto& [level, line] : lines)
        if (line.rfind("engine started", 0) == 0) {
            EXPECT_NE(line.find(", " + chosen + " samplers"), std::string::npos) << line;
            started = true;
        }
    EXPECT_TRUE(started);
}

// Unnamed targets get distinct generated names and can be looked up by them. A repeated name and
// mode 7 are refused. UpdateParameters replaces a target's parameters, and RemoveTarget succeeds
// only once per name.
TEST(Agent, OwnsNamedAndUnnamedTargets)
{
    Image* image = smallImage();
    ASSERT_NE(image, nullptr);
    Filter* filter = new Filter;
    {
        Agent agent(image);
        EXPECT_EQ(agent.GetImage(), image);
        Dictionary parameters;
        parameters.SetValueForKey("HistogramActive", false);
        Target* first = agent.AddTarget(kCorrectionModeInteractive, parameters, filter);
        Target* second = agent.AddTarget(kCorrectionModeFinal, parameters, filter);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first->Name(), second->Name());
        EXPECT_EQ(agent.GetTarget(first->Name()), first);
        EXPECT_EQ(first->GetParameters(), parameters);

        Target* histogram = agent.AddTarget("TestHisto", kCorrectionModeInteractive, parameters, filter);
        ASSERT_NE(histogram, nullptr);
        EXPECT_EQ(agent.AddTarget("TestHisto", kCorrectionModeInteractive, parameters, filter), nullptr);
        EXPECT_EQ(agent.AddTarget("Other", 7, parameters, filter), nullptr);

        Dictionary changed;
        changed.SetValueForKey("HistogramActive", true);
        EXPECT_TRUE(agent.UpdateParameters("TestHisto", changed));
        EXPECT_EQ(histogram->GetParameters(), changed);
        EXPECT_FALSE(agent.UpdateParameters("Missing", changed));

        EXPECT_TRUE(agent.RemoveTarget("TestHisto"));
        EXPECT_FALSE(agent.RemoveTarget("TestHisto"));
        EXPECT_EQ(agent.GetTarget("TestHisto"), nullptr);
        // Two references: the test's and the agent's. The filter is held by the targets as well as
        // by the test.
        EXPECT_EQ(image->RetainCount(), 2);
        EXPECT_GT(filter->RetainCount(), 1);
    }
    // Destroying the agent drops its hold on the image and on the filter, leaving only the test's
    // references, which it then releases.
    EXPECT_EQ(image->RetainCount(), 1);
    EXPECT_EQ(filter->RetainCount(), 1);
    filter->Release();
    image->Release();
}

// SetProfile takes one reference, and setting null gives it back. The module is never loaded; its
// path does not exist. Destroying the agent releases the profile it was still holding.
TEST(Agent, KeepsOneReferenceToItsProfile)
{
    Image* image = smallImage();
    CalibrationModule* module = new CalibrationModule("/nonexistent/C1576a_000.caf");
    {
        Agent agent(image);
        EXPECT_EQ(agent.GetProfile(), nullptr);
        EXPECT_TRUE(agent.SetProfile(module));
        EXPECT_EQ(agent.GetProfile(), module);
        EXPECT_EQ(module->RetainCount(), 2);
        EXPECT_TRUE(agent.SetProfile(nullptr));
        EXPECT_EQ(module->RetainCount(), 1);
        agent.SetProfile(module);
    }
    EXPECT_EQ(module->RetainCount(), 1);
    module->Release();
    image->Release();
}

// Run runs every added task and brings the progress to 1. It then empties the graph, so the next
// Run sees only tasks added later. One task returning false makes Run fail. A Progress cancelled
// beforehand makes Run fail even though its task would succeed.
TEST(ThreadGraph, RunsEveryTaskAndReportsFailure)
{
    ThreadGraph graph;
    std::atomic<int> runs{0};
    for (int i = 0; i < 50; ++i)
        graph.AddTask([&](Progress*) {
            ++runs;
            return true;
        });
    Progress progress;
    EXPECT_TRUE(graph.Run(&progress, "all succeed"));
    EXPECT_EQ(runs.load(), 50);
    EXPECT_DOUBLE_EQ(progress.GetFraction(), 1.0);
    EXPECT_EQ(graph.TaskCount(), 0);

    graph.AddTask([](Progress*) { return true; });
    graph.AddTask([](Progress*) { return false; });
    EXPECT_FALSE(graph.Run(nullptr, "one fails"));

    Progress cancelled;
    cancelled.Cancel();
    graph.AddTask([](Progress*) { return true; });
    EXPECT_FALSE(graph.Run(&cancelled, "cancelled"));
}

// Two threads each run an outer graph of 8 tasks, and each task runs an inner graph of 25, all on
// 4 workers. Run called from inside a task must still finish, and each counter must reach 8 × 25 =
// 200.
TEST(ThreadGraph, GraphsRunFromSeveralThreadsAndNestWithoutDeadlock)
{
    Engine::Configuration configuration;
    configuration.workerThreadCount = 4;
    ASSERT_TRUE(Engine::Initialize(configuration));
    constexpr int kOuter = 8;
    constexpr int kInner = 25;
    auto runNested = [](std::atomic<int>& counter) {
        ThreadGraph outer;
        for (int i = 0; i < kOuter; ++i) {
            outer.AddTask([&counter](Progress*) {
                ThreadGraph inner;
                for (int j = 0; j < kInner; ++j)
                    inner.AddTask([&counter](Progress*) {
                        ++counter;
                        return true;
                    });
                return inner.Run(nullptr, "inner");
            });
        }
        return outer.Run(nullptr, "outer");
    };
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    bool secondSucceeded = false;
    // secondSucceeded is written by the other thread and read only after join.
    std::thread other([&] { secondSucceeded = runNested(second); });
    EXPECT_TRUE(runNested(first));
    other.join();
    EXPECT_TRUE(secondSucceeded);
    EXPECT_EQ(first.load(), kOuter * kInner);
    EXPECT_EQ(second.load(), kOuter * kInner);
    Engine::Finalize();
}
