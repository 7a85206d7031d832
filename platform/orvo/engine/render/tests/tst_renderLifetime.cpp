// Renders that end early or outlive the engine's start-up: cancelled renders, the engine
// finalised while a render runs, and renders held to the engine's memory pools.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "PublicTypesSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace Orvo;

namespace {

// Enough tiles that a render is still going when another thread acts on it.
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

Engine::Configuration configuration(int threads)
{
    Engine::Configuration configuration;
    configuration.workerThreadCount = threads;
    return configuration;
}

// A picture, its agent and one target with every correction, rendering at final quality.
class PictureTarget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXPECT_TRUE(startEngine(configuration(4)));
        image_.reset(patternImage(kWidth, kHeight));
        filter_.reset(new Filter);
        agent_ = std::make_unique<Agent>(image_.get());
        target_ = agent_->AddTarget(kCorrectionModeFinal, everyCorrection(), filter_.get());
        ASSERT_NE(target_, nullptr);
        ASSERT_TRUE(target_->ComputeScaledOutputSize(0, &width_, &height_));
    }
    void TearDown() override { Engine::Finalize(); }

    Block emptyBlock() const { return makeBlock(kSampleTypeUInt8, width_, height_); }
    Block renderAll(Target* target, Progress* progress = nullptr) const
    {
        Block block = emptyBlock();
        EXPECT_TRUE(target->ComputeScaledOutputImage(block.get(), 0, progress));
        return block;
    }
    // Cancels `progress` from another thread once the render has done `fraction` of its tiles.
    static std::thread cancelWhenDone(Progress& progress, double fraction)
    {
        return std::thread([&progress, fraction] {
            while (progress.GetFraction() < fraction)
                std::this_thread::yield();
            progress.Cancel();
        });
    }

    std::unique_ptr<Image, ImageReleaser> image_;
    std::unique_ptr<Filter, ImageReleaser> filter_;
    std::unique_ptr<Agent> agent_;
    Target* target_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

using RenderCancellation = PictureTarget;
using EngineLifetime = PictureTarget;

} // namespace

TEST_F(RenderCancellation, ACancelledRenderStopsMidWayAndLeavesNothingBehind)
{
    Block cancelled = emptyBlock();
    std::memset(cancelled->Buffer(), 0x5a, std::size_t(cancelled->Stride()) * cancelled->Height());
    Progress progress;
    std::thread canceller = cancelWhenDone(progress, 0.2);
    EXPECT_FALSE(target_->ComputeScaledOutputImage(cancelled.get(), 0, &progress));
    canceller.join();
    // It stopped short of its end: the last rows are still as they were.
    EXPECT_LT(progress.GetFraction(), 1.0);
    const unsigned char* lastRow = cancelled->Row(height_ - 1);
    EXPECT_EQ(std::count(lastRow, lastRow + 3 * width_, 0x5a), 3 * width_);

    // The next render of the same target is the one a fresh picture gives.
    const Block next = renderAll(target_);
    Agent fresh(image_.get());
    const Block expected = renderAll(fresh.AddTarget(kCorrectionModeFinal, everyCorrection(), filter_.get()));
    EXPECT_TRUE(samePixels(*next, *expected));
}

TEST_F(EngineLifetime, FinalizingWaitsForTheRenderInFlight)
{
    const Block expected = renderAll(target_);
    Block block = emptyBlock();
    Progress progress;
    bool rendered = false;
    std::thread render([&] { rendered = target_->ComputeScaledOutputImage(block.get(), 0, &progress); });
    while (progress.GetFraction() == 0.0)
        std::this_thread::yield();
    Engine::Finalize();
    // Every tile was rendered before the worker threads went.
    EXPECT_TRUE(samePixels(*block, *expected));
    render.join();
    EXPECT_TRUE(rendered);

    // A render after the end runs on threads of its own.
    EXPECT_TRUE(samePixels(*renderAll(target_), *expected));
}

TEST_F(EngineLifetime, AProcessRendersInStripsWithinTheWorkingMemory)
{
    ThreadGraph whole;
    ASSERT_TRUE(agent_->ScheduleProcess(target_->Name(), 1, nullptr, "whole", &whole, nullptr));
    ASSERT_TRUE(whole.Run(nullptr, "whole"));
    const Dictionary expected = agent_->GetOutputParameters(target_->Name(), 1);
    ASSERT_TRUE(expected.HasKey("HistogramData"));
    Engine::Finalize();

    // Strips of two rows or so: the counts add up to those of the whole.
    Engine::Configuration narrow = configuration(4);
    narrow.algorithmPoolMaxBytes = std::uint64_t(width_) * 3;
    EXPECT_TRUE(startEngine(narrow));
    ThreadGraph strips;
    ASSERT_TRUE(agent_->ScheduleProcess(target_->Name(), 1, nullptr, "strips", &strips, nullptr));
    ASSERT_TRUE(strips.Run(nullptr, "strips"));
    EXPECT_EQ(agent_->GetOutputParameters(target_->Name(), 1), expected);
}
