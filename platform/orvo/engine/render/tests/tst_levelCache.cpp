// The reduced levels a render samples: kept within the cache's limit, least recently used
// dropped first; renders cancelled while they build levels or render tiles.

#include "RenderTestSupport.h"
#include "raster/LevelCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

using namespace Orvo::Render;
using Orvo::WorkerPool;

namespace {

std::shared_ptr<const LevelPixels> levelOf(int width, int height)
{
    return std::make_shared<LevelPixels>(width, height, 3, SampleDepth::Eight);
}

Picture waves(int w, int h)
{
    Picture p(w, h);
    p.fill([](int x, int y, int c) { return unsigned(127.5 + 120 * std::sin(x * 0.05 + c) * std::cos(y * 0.07)); });
    return p;
}

CorrectionSettings turned()
{
    CorrectionSettings s;
    s.lens = {LensCorrection::Barrel, 0.5};
    s.keystoning.active = true;
    s.keystoning.horizonDegrees = 4;
    s.keystoning.maxSizePercent = 120;
    return s;
}

std::shared_ptr<const CorrectionPipeline> turnedPipeline()
{
    std::string failure;
    auto pipeline = CorrectionPipeline::build(turned(), {900, 600}, CameraGeometry{}, nullptr, &failure);
    EXPECT_TRUE(pipeline) << failure;
    return pipeline;
}

// A request for the whole output of `pipeline` at `level` into `out`, which has its size.
RenderRequest wholeOutput(const CorrectionPipeline& pipeline, SourcePyramid& source, int level, Picture& out)
{
    RenderRequest request;
    request.pipeline = &pipeline;
    request.source = &source;
    request.level = level;
    request.region = {0, 0, out.width, out.height};
    request.target = out.raster();
    return request;
}

// True from the `calls`-th question on: a cancellation at a known point of a render.
std::function<bool()> cancelledAfter(int calls)
{
    auto asked = std::make_shared<std::atomic<int>>(0);
    return [asked, calls] { return asked->fetch_add(1) + 1 >= calls; };
}

} // namespace

TEST(LevelCache, KeepsTheMostRecentlyUsedLevelsWithinItsLimit)
{
    const std::size_t level = levelOf(100, 100)->bytes();
    LevelCache cache(3 * level);
    const std::uint64_t picture = cache.newOwner();
    const std::uint64_t other = cache.newOwner();
    cache.add({picture, 1}, levelOf(100, 100));
    cache.add({picture, 2}, levelOf(100, 100));
    cache.add({other, 1}, levelOf(100, 100));
    EXPECT_EQ(cache.keptBytes(), 3 * level);

    // The picture's level 1 was used last but one: level 2 is the oldest and goes.
    EXPECT_TRUE(cache.find({picture, 1}));
    cache.add({other, 2}, levelOf(100, 100));
    EXPECT_EQ(cache.keptBytes(), 3 * level);
    EXPECT_FALSE(cache.find({picture, 2}));
    EXPECT_TRUE(cache.find({picture, 1}));

    // A level larger than the whole limit is not kept, and pushes nothing out.
    cache.add({picture, 3}, levelOf(200, 200));
    EXPECT_FALSE(cache.find({picture, 3}));
    EXPECT_EQ(cache.keptLevels(picture), 1);

    // A level held by a render outlives its place in the cache.
    const std::shared_ptr<const LevelPixels> held = cache.find({other, 1});
    cache.forget(other);
    EXPECT_EQ(cache.keptLevels(other), 0);
    EXPECT_EQ(held->raster().width, 100);

    cache.setLimit(level / 2);
    EXPECT_EQ(cache.keptBytes(), 0u);
}

TEST(LevelCache, APyramidWithinALimitRendersWhatAnUnlimitedOneRenders)
{
    const Picture input = waves(900, 600);
    const auto pipeline = turnedPipeline();
    ASSERT_TRUE(pipeline);
    WorkerPool pool(4);
    SourcePyramid unlimited(input.view());
    const Picture expected = renderAll(*pipeline, unlimited, 3, Interpolation::Bilinear, pool);
    ASSERT_GE(unlimited.preparedLevels(), 4);

    // Room for level 2 and below only: level 1 (450 x 300) never stays.
    LevelCache cache(225 * 150 * 3 + 112 * 75 * 3);
    SourcePyramid limited(input.view(), &cache);
    for (int round = 0; round < 2; ++round) {
        const Picture preview = renderAll(*pipeline, limited, 3, Interpolation::Bilinear, pool);
        EXPECT_EQ(preview.bytes, expected.bytes) << "round " << round;
        EXPECT_LE(cache.keptBytes(), cache.limit());
    }
}

// A turned picture of waves and the output of a level, for renders cut short.
class Cancellation : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pipeline_); }
    Picture outputAt(int level) const
    {
        const Size size = scaledSize(pipeline_->outputSize(), level);
        return Picture(size.width, size.height);
    }

    const Picture input_ = waves(900, 600);
    const std::shared_ptr<const CorrectionPipeline> pipeline_ = turnedPipeline();
};

TEST_F(Cancellation, ARenderCancelledWhileBuildingALevelKeepsNoPartOfIt)
{
    WorkerPool pool(4);
    SourcePyramid source(input_.view());
    Picture out = outputAt(3);
    RenderRequest request = wholeOutput(*pipeline_, source, 3, out);
    // Level 1 has ten strips of rows: the third one is not built.
    request.cancelled = cancelledAfter(3);
    EXPECT_FALSE(render(request, pool));
    EXPECT_EQ(source.preparedLevels(), 1);

    SourcePyramid fresh(input_.view());
    EXPECT_EQ(renderAll(*pipeline_, source, 3, Interpolation::Bilinear, pool).bytes,
              renderAll(*pipeline_, fresh, 3, Interpolation::Bilinear, pool).bytes);
}

TEST_F(Cancellation, ACancelledRenderLeavesTheTilesItDidNotReach)
{
    WorkerPool pool(1);
    SourcePyramid source(input_.view());
    Picture out = outputAt(0);
    out.fill([](int, int, int) { return 7u; });
    RenderRequest request = wholeOutput(*pipeline_, source, 0, out);
    double reported = 0.0;
    request.progress = [&](double fraction) { reported = fraction; };
    // One thread renders the tiles in order: ten of them, then the question is answered yes.
    request.cancelled = cancelledAfter(11);
    EXPECT_FALSE(render(request, pool));
    const int tilesAcross = (out.width + kTileSize - 1) / kTileSize;
    const int tilesDown = (out.height + kTileSize - 1) / kTileSize;
    EXPECT_DOUBLE_EQ(reported, 10.0 / (tilesAcross * tilesDown));
    // The eleventh tile and those after it are as they were.
    EXPECT_EQ(out.sample(10 * kTileSize, 0, 0), 7u);
    EXPECT_EQ(out.sample(out.width - 1, out.height - 1, 2), 7u);
}
