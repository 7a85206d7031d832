// A target whose parameters change renders what a new target with the new parameters renders,
// whatever it kept from its earlier renders; and previews rendered into reused memory never
// write into a block that its holder still has.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "PublicTypesSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace Orvo;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Every step of the pipeline at work: lens, volume, perspective handles, horizon, the frame
// bound and the automatic crop.
Dictionary sessionStart()
{
    Dictionary parameters = everyCorrection();
    parameters.SetValueForKey("AnamorphosisActive", true);
    parameters.SetValueForKey("AnamorphosisType", "Cylindrical");
    parameters.SetValueForKey("KeystoningHorizon", 3.0);
    parameters.SetValueForKey("CropActive", true);
    parameters.SetValueForKey("CropAuto", true);
    return parameters;
}

// What a target shows of its parameters: the output size, the pixels at one level and the
// output parameters (homographies and the automatic crop).
struct Rendering {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    Dictionary output;
};

Rendering renderingOf(Target& target, int level)
{
    Rendering rendering;
    EXPECT_TRUE(target.ComputeScaledOutputSize(level, &rendering.width, &rendering.height));
    Block block = makeBlock(kSampleTypeUInt8, rendering.width, rendering.height);
    EXPECT_TRUE(target.ComputeScaledOutputImage(block.get(), level, nullptr));
    for (int y = 0; y < block->Height(); ++y)
        rendering.pixels.insert(rendering.pixels.end(), block->Row(y), block->Row(y) + block->Width() * 3);
    EXPECT_TRUE(target.CollectPreparedParameters(level, &rendering.output));
    return rendering;
}

class ParameterChanges : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = 4;
        ASSERT_TRUE(startEngine(configuration));
    }
    static void TearDownTestSuite() { Engine::Finalize(); }

    void SetUp() override
    {
        image_.reset(patternImage(kWidth, kHeight));
        filter_.reset(new Filter);
    }

    // The rendering of a new agent and target made with `parameters`.
    Rendering freshRendering(const Dictionary& parameters, int level)
    {
        Agent agent(image_.get());
        Target* target = agent.AddTarget(kCorrectionModeInteractive, parameters, filter_.get());
        EXPECT_NE(target, nullptr);
        return target ? renderingOf(*target, level) : Rendering();
    }

    std::unique_ptr<Image, ImageReleaser> image_;
    std::unique_ptr<Filter, ImageReleaser> filter_;
};

} // namespace

// One target goes through a session of changes, one parameter at a time as the sliders and
// handles give them, rendering after each: a cache that outlived the parameter it depends on
// shows up as a difference from a new target.
TEST_F(ParameterChanges, EveryChangeRendersAsANewTargetWould)
{
    struct Step {
        const char* name;
        std::function<void(Dictionary&)> change;
        int level;
    };
    const Step steps[] = {
        {"horizon angle", [](Dictionary& p) { p.SetValueForKey("KeystoningHorizon", 5.5); }, 1},
        {"perspective handles",
         [](Dictionary& p) { p.SetValueForKey("KeystoningPoints", numbers({0.3, 0.2, 0.25, 0.8, 0.8, 0.75, 0.72, 0.2})); },
         1},
        {"perspective slider", [](Dictionary& p) { p.SetValueForKey("KeystoningUpDown", 40.0); }, 1},
        {"distortion amount", [](Dictionary& p) { p.SetValueForKey("DistortionIntensity", 0.8); }, 1},
        {"distortion kind", [](Dictionary& p) { p.SetValueForKey("DistortionType", "Pincushion"); }, 1},
        {"volume amount", [](Dictionary& p) { p.SetValueForKey("AnamorphosisHorizontal", 60.0); }, 1},
        {"volume vertical amount", [](Dictionary& p) { p.SetValueForKey("AnamorphosisVertical", 50.0); }, 1},
        {"volume kind", [](Dictionary& p) { p.SetValueForKey("AnamorphosisType", "Spherical"); }, 1},
        {"crop ratio", [](Dictionary& p) { p.SetValueForKey("CropRatio", 1.0); }, 1},
        {"crop by hand", [](Dictionary& p) { p.SetValueForKey("CropAuto", false); }, 1},
        {"crop rectangle", [](Dictionary& p) { p.SetValueForKey("CropRect", numbers({0.1, 0.15, 0.7, 0.6})); }, 1},
        {"crop off", [](Dictionary& p) { p.SetValueForKey("CropActive", false); }, 1},
        {"output size bound", [](Dictionary& p) { p.SetValueForKey("OutputImageMaxSize", 150.0); }, 1},
        {"quarter turn", [](Dictionary& p) { p.SetValueForKey("OutputRotation", 1); }, 1},
        {"output level", [](Dictionary&) {}, 2},
        {"output level back", [](Dictionary&) {}, 0},
        {"horizon angle back", [](Dictionary& p) { p.SetValueForKey("KeystoningHorizon", 3.0); }, 1},
        {"volume kind back", [](Dictionary& p) { p.SetValueForKey("AnamorphosisType", "Cylindrical"); }, 1},
        {"crop back", [](Dictionary& p) { p.SetValueForKey("CropActive", true); p.SetValueForKey("CropAuto", true); }, 1},
        {"everything back", [](Dictionary& p) { p = sessionStart(); }, 1},
    };
    Dictionary parameters = sessionStart();
    Agent agent(image_.get());
    Target* target = agent.AddTarget(kCorrectionModeInteractive, parameters, filter_.get());
    ASSERT_NE(target, nullptr);
    // A first render leaves the target everything it keeps.
    renderingOf(*target, 1);
    for (const Step& step : steps) {
        step.change(parameters);
        ASSERT_TRUE(target->SetParameters(parameters)) << step.name;
        const Rendering changed = renderingOf(*target, step.level);
        const Rendering fresh = freshRendering(parameters, step.level);
        EXPECT_EQ(changed.width, fresh.width) << step.name;
        EXPECT_EQ(changed.height, fresh.height) << step.name;
        EXPECT_TRUE(changed.pixels == fresh.pixels) << step.name;
        EXPECT_EQ(changed.output, fresh.output) << step.name;
    }
}

// A point mapped after a change goes where a new target maps it: the handles drawn over the
// picture follow the geometry the render uses.
TEST_F(ParameterChanges, PointsAfterAChangeMapAsANewTargetMaps)
{
    Dictionary parameters = sessionStart();
    Agent agent(image_.get());
    Target* target = agent.AddTarget(kCorrectionModeInteractive, parameters, filter_.get());
    ASSERT_NE(target, nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(target->ProjectPointCoordinates(0, "InputImage", "OutputImage", 100, 50, &x, &y));
    parameters.SetValueForKey("KeystoningHorizon", -4.0);
    ASSERT_TRUE(target->SetParameters(parameters));
    Target* fresh = agent.AddTarget(kCorrectionModeInteractive, parameters, filter_.get());
    ASSERT_NE(fresh, nullptr);
    float changedX = 0, changedY = 0, freshX = 0, freshY = 0;
    ASSERT_TRUE(target->ProjectPointCoordinates(0, "InputImage", "OutputImage", 100, 50, &changedX, &changedY));
    ASSERT_TRUE(fresh->ProjectPointCoordinates(0, "InputImage", "OutputImage", 100, 50, &freshX, &freshY));
    EXPECT_EQ(changedX, freshX);
    EXPECT_EQ(changedY, freshY);
    EXPECT_NE(changedX, x);
}

// The program keeps a preview while it shows it, and renders the next one into a pooled
// block meanwhile.
TEST_F(ParameterChanges, PreviewsNeverWriteIntoABlockStillHeld)
{
    Dictionary parameters = sessionStart();
    Agent agent(image_.get());
    Target* target = agent.AddTarget(kCorrectionModeInteractive, parameters, filter_.get());
    ASSERT_NE(target, nullptr);
    PixelBlockPool pool(2);
    const auto preview = [&](double horizon) {
        parameters.SetValueForKey("KeystoningHorizon", horizon);
        EXPECT_TRUE(target->SetParameters(parameters));
        int width = 0, height = 0;
        EXPECT_TRUE(target->ComputeScaledOutputSize(1, &width, &height));
        PixelBlockPool::BlockPtr block = pool.Acquire(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, width, height);
        EXPECT_TRUE(block && !block->IsInvalid());
        EXPECT_TRUE(block && target->ComputeScaledOutputImage(block.get(), 1, nullptr));
        return block;
    };
    const auto bytesOf = [](const PixelData& block) {
        const auto* first = static_cast<const unsigned char*>(block.Buffer());
        return std::vector<unsigned char>(first, first + block.Stride() * std::size_t(block.Height()));
    };

    PixelBlockPool::BlockPtr shown = preview(2.0);
    const std::vector<unsigned char> shownBytes = bytesOf(*shown);
    PixelBlockPool::BlockPtr next = preview(4.0);
    PixelBlockPool::BlockPtr beyondThePool = preview(6.0);
    EXPECT_NE(next->Buffer(), shown->Buffer());
    EXPECT_NE(beyondThePool->Buffer(), shown->Buffer());
    EXPECT_NE(beyondThePool->Buffer(), next->Buffer());
    EXPECT_TRUE(bytesOf(*shown) == shownBytes);

    // Let go, the memory serves the next preview, which is the same as a new block's.
    void* const released = next->Buffer();
    next.reset();
    beyondThePool.reset();
    PixelBlockPool::BlockPtr reused = preview(2.0);
    EXPECT_EQ(reused->Buffer(), released);
    EXPECT_TRUE(bytesOf(*reused) == shownBytes);
    EXPECT_TRUE(bytesOf(*shown) == shownBytes);
}

TEST(PixelBlockPool, KeepsMemoryThatFitsAndGivesUpWhatNoLongerDoes)
{
    PixelBlockPool pool(2);
    void* large = nullptr;
    {
        const PixelBlockPool::BlockPtr block = pool.Acquire(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 200, 100);
        ASSERT_TRUE(block && !block->IsInvalid());
        EXPECT_EQ(block->Stride(), 600u);
        large = block->Buffer();
    }
    // A smaller block of the other sample type fits in the memory let go.
    const PixelBlockPool::BlockPtr smaller = pool.Acquire(kSampleTypeUInt16, kSampleLayoutRGBInterleaved, 150, 60);
    ASSERT_TRUE(smaller && !smaller->IsInvalid());
    EXPECT_EQ(smaller->Buffer(), large);
    EXPECT_EQ(smaller->Width(), 150);
    EXPECT_EQ(smaller->Stride(), 900u);
    EXPECT_EQ(pool.KeptBuffers(), 1u);

    // Nothing free is large enough: new memory, kept beside the held block.
    const PixelBlockPool::BlockPtr larger = pool.Acquire(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 400, 300);
    ASSERT_TRUE(larger && !larger->IsInvalid());
    EXPECT_NE(larger->Buffer(), large);
    EXPECT_EQ(pool.KeptBuffers(), 2u);

    // Arguments Create refuses give the block Create gives.
    const PixelBlockPool::BlockPtr refused = pool.Acquire(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 0, 10);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->IsInvalid());
}

TEST(PixelBlockPool, BlocksOutliveThePool)
{
    PixelBlockPool::BlockPtr block;
    {
        PixelBlockPool pool;
        block = pool.Acquire(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 64, 64);
    }
    ASSERT_TRUE(block && !block->IsInvalid());
    std::memset(block->Buffer(), 7, block->Stride() * std::size_t(block->Height()));
    EXPECT_EQ(block->Row(63)[191], 7);
}
