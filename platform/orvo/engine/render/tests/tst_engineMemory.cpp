// The engine's memory pools hold: a 24-megapixel picture rendered as previews, a region and
// a whole output under 64 MiB limits takes no more than the limit and the output blocks.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "ProcessFigures.h"
#include "PublicTypesSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace Orvo;

// Freed blocks would stay resident in the address sanitizer's quarantine and count as the
// engine's own.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

constexpr std::uint64_t kLimit = 64ull << 20;

std::size_t bytesOf(const Block& block)
{
    return std::size_t(block->Stride()) * std::size_t(block->Height());
}

} // namespace

TEST(EngineMemory, RendersOfALargePictureStayWithinThePoolsAndTheirOutputs)
{
    Engine::Configuration configuration;
    configuration.workerThreadCount = 4;
    configuration.tilePoolMaxBytes = kLimit;
    configuration.algorithmPoolMaxBytes = kLimit;
    ASSERT_TRUE(startEngine(configuration));
    {
        std::unique_ptr<Image, ImageReleaser> picture(patternImage(6000, 4000));
        std::unique_ptr<Filter, ImageReleaser> filter(new Filter);
        Agent agent(picture.get());
        Dictionary turned = everyCorrection();
        turned.SetValueForKey("KeystoningHorizon", 3.0);
        Target* preview = agent.AddTarget(kCorrectionModeInteractive, everyCorrection(), filter.get());
        Target* turnedPreview = agent.AddTarget(kCorrectionModeInteractive, turned, filter.get());
        Target* final = agent.AddTarget(kCorrectionModeFinal, turned, filter.get());
        int width = 0;
        int height = 0;
        ASSERT_TRUE(final->ComputeScaledOutputSize(0, &width, &height));

        // The blocks are made now and filled by the renders: their pages count in the peak.
        std::vector<Block> outputs;
        const auto addOutput = [&](int level, int w, int h) -> PixelData* {
            outputs.push_back(makeBlock(kSampleTypeUInt8, std::max(1, w >> level), std::max(1, h >> level)));
            return outputs.back().get();
        };
        PixelData* small = addOutput(3, width, height);
        PixelData* medium = addOutput(2, width, height);
        PixelData* region = addOutput(0, 1600, 1200);
        PixelData* whole = addOutput(0, width, height);
        std::size_t outputBytes = 0;
        for (const Block& block : outputs)
            outputBytes += bytesOf(block);

        const long before = processStatusKilobytes("VmRSS:");
        restartPeakResidentSize();
        EXPECT_TRUE(preview->ComputeScaledOutputImage(small, 3, nullptr));
        EXPECT_TRUE(turnedPreview->ComputeScaledOutputImage(medium, 2, nullptr));
        EXPECT_TRUE(turnedPreview->ComputeScaledOutputSubImageBitShiftApprox(region, 0, 1200, 800, 1600, 1200, nullptr));
        EXPECT_TRUE(final->ComputeScaledOutputImage(whole, 0, nullptr));
        const long peak = processStatusKilobytes("VmHWM:");
        ASSERT_GT(before, 0);
        ASSERT_GT(peak, 0);
        const double grownMiB = (peak - before) / 1024.0;
        const double allowedMiB = double(kLimit + outputBytes) / (1 << 20);
        EXPECT_LE(grownMiB, allowedMiB) << "outputs " << outputBytes / (1 << 20) << " MiB";
        std::printf("peak grew by %.1f MiB; limit and outputs %.1f MiB\n", grownMiB, allowedMiB);
    }
    Engine::Finalize();
}
