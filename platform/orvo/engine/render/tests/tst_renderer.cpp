// The tiled renderer: exactness of the identity, tiles and threads, the map tolerance,
// sampling without overshoot, pre-filtered previews and geometric accuracy.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Orvo::Render;
using Orvo::WorkerPool;

namespace {

// Pseudo-random samples from a linear congruential generator with a fixed seed, so each call with
// the same arguments yields the same picture and renders of it can be compared byte for byte.
Picture noise(int w, int h, int channels = 3, SampleDepth depth = SampleDepth::Eight)
{
    Picture p(w, h, channels, depth);
    unsigned state = 12345;
    const unsigned range = depth == SampleDepth::Eight ? 256 : 65536;
    p.fill([&](int, int, int) {
        state = state * 1103515245u + 12345u;
        // The low 8 bits of this generator repeat with short periods, so they are shifted out
        // before the value is reduced to the sample range (256 for 8-bit, 65536 for 16-bit).
        return (state >> 8) % range;
    });
    return p;
}

// Builds the pipeline with a default camera geometry; on failure the expectation reports the
// message and a null pointer comes back, which most callers stop on with ASSERT_TRUE.
std::shared_ptr<const CorrectionPipeline> pipelineFor(const CorrectionSettings& settings, Size input)
{
    std::string failure;
    auto pipeline = CorrectionPipeline::build(settings, input, CameraGeometry{}, nullptr, &failure);
    EXPECT_TRUE(pipeline) << failure;
    return pipeline;
}

// The picture turned by the horizon, in a frame of at most `maxSizePercent` of it.
CorrectionSettings turnedByHorizon(double degrees, double maxSizePercent)
{
    CorrectionSettings s;
    s.keystoning.active = true;
    s.keystoning.horizonDegrees = degrees;
    s.keystoning.maxSizePercent = maxSizePercent;
    return s;
}

// Every stage at work (barrel lens, spherical volume, four perspective handles in rectangle mode,
// horizon, a 120% frame bound, automatic crop and a quarter turn), so the map is neither the
// identity nor a plain homography.
CorrectionSettings everything()
{
    CorrectionSettings s;
    s.lens = {LensCorrection::Barrel, 0.6};
    s.volume = {VolumeCorrection::Spherical, 1.0, 0.0, 1.2};
    s.keystoning.active = true;
    s.keystoning.mode = KeystoningMode::Rectangle;
    s.keystoning.points = {{0.3, 0.25}, {0.25, 0.8}, {0.8, 0.75}, {0.7, 0.2}};
    s.keystoning.horizonDegrees = 3;
    s.keystoning.maxSizePercent = 120;
    s.crop = {true, true, std::nullopt, -1};
    s.quarterTurns = 1;
    return s;
}

} // namespace

TEST(Renderer, IdentityReproducesTheInputInEveryFormat)
{
    struct Case
    {
        int channels;
        SampleDepth in;
        SampleDepth out;
        Interpolation interpolation;
    };
    // Default settings give the identity map, so every output sample must equal its input sample
    // after the depth conversion, with no tolerance.
    WorkerPool pool(4);
    for (const Case c : {Case{3, SampleDepth::Eight, SampleDepth::Eight, Interpolation::Bilinear},
                         Case{3, SampleDepth::Eight, SampleDepth::Eight, Interpolation::Bicubic},
                         Case{3, SampleDepth::Sixteen, SampleDepth::Sixteen, Interpolation::Bicubic},
                         Case{3, SampleDepth::Eight, SampleDepth::Sixteen, Interpolation::Bilinear},
                         Case{3, SampleDepth::Sixteen, SampleDepth::Eight, Interpolation::Bilinear},
                         Case{1, SampleDepth::Eight, SampleDepth::Eight, Interpolation::Bicubic}}) {
        const Picture input = noise(150, 97, c.channels, c.in);
        SourcePyramid source(input.view());
        const auto pipeline = pipelineFor({}, {150, 97});
        const Picture out = renderAll(*pipeline, source, 0, c.interpolation, pool, c.out);
        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 150; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    // A one-channel input is compared on all three output channels against its
                    // only channel, so grey is expected to be spread to RGB.
                    unsigned expected = input.sample(x, y, c.channels == 1 ? 0 : ch);
                    // Widening multiplies by 257 (200 becomes 51400) and narrowing divides with
                    // rounding ((51400 + 128) / 257 = 200), so a round trip returns the 8-bit
                    // value.
                    if (c.in == SampleDepth::Eight && c.out == SampleDepth::Sixteen)
                        expected *= 257;
                    if (c.in == SampleDepth::Sixteen && c.out == SampleDepth::Eight)
                        expected = (expected + 128) / 257;
                    ASSERT_EQ(out.sample(x, y, ch), expected) << x << "," << y;
                }
    }
}

TEST(Renderer, RegionsAndThreadCountsGiveTheSamePixels)
{
    const Picture input = noise(700, 460);
    for (const bool projective : {false, true}) {
        CorrectionSettings settings = everything();
        // Without lens and volume the map is a pure homography, which exercises a different path
        // from the full pipeline.
        if (projective) {
            settings.lens = {};
            settings.volume = {};
        }
        const auto pipeline = pipelineFor(settings, {700, 460});
        ASSERT_TRUE(pipeline);
        for (const int level : {0, 1}) {
            for (const Interpolation interpolation : {Interpolation::Bilinear, Interpolation::Bicubic}) {
                WorkerPool single(1);
                WorkerPool many(8);
                SourcePyramid source(input.view());
                const Picture full = renderAll(*pipeline, source, level, interpolation, single);
                const Picture threaded = renderAll(*pipeline, source, level, interpolation, many);
                // One thread and eight threads must give identical bytes, so how tiles are split
                // among threads cannot change any pixel.
                ASSERT_EQ(full.bytes, threaded.bytes) << "threads, level " << level;
                // These sizes keep every region below inside the output: the largest reaches
                // column 187 and row 167.
                ASSERT_GT(full.width, 190);
                ASSERT_GT(full.height, 170);
                // The regions cover an aligned corner, an unaligned block, a three-pixel column
                // crossing x = 64 and the single last pixel of a row.
                for (const PixelRect region : {PixelRect{0, 0, 64, 64}, PixelRect{37, 90, 150, 77},
                                               PixelRect{63, 1, 3, 130}, PixelRect{full.width - 1, full.height / 2, 1, 1}}) {
                    const Picture part = renderRegion(*pipeline, source, level, region, interpolation, many);
                    // Each region row is compared with the same span of the full render, at 3
                    // bytes per pixel, so a region render must not depend on its own origin.
                    for (int y = 0; y < region.height; ++y)
                        ASSERT_EQ(0, std::memcmp(&part.bytes[std::size_t(y) * region.width * 3],
                                                 &full.bytes[(std::size_t(region.y + y) * full.width + region.x) * 3],
                                                 std::size_t(region.width) * 3))
                            << "region at " << region.x << "," << region.y << " row " << y;
                }
            }
        }
    }
}

TEST(Renderer, InterpolatedMapStaysWithinTheToleranceOfTheExactMap)
{
    // A 16-bit ramp holds 16 times its own x (or y) index, so bilinear sampling returns the
    // position that the renderer sampled.
    const int w = 2400, h = 1600;
    CorrectionSettings s;
    s.lens = {LensCorrection::Fisheye, 0.8};
    s.volume = {VolumeCorrection::Cylindrical, 1.5, 1.0, 0};
    s.keystoning.active = true;
    s.keystoning.upDown = 50;
    s.keystoning.maxSizePercent = 100;
    const auto pipeline = pipelineFor(s, {w, h});
    ASSERT_TRUE(pipeline);
    WorkerPool pool(8);
    for (const int axis : {0, 1}) {
        Picture ramp(w, h, 1, SampleDepth::Sixteen);
        // The largest ramp value is 16 * 2399 = 38384, which still fits in 16 bits.
        ramp.fill([&](int x, int y, int) { return unsigned(16 * (axis == 0 ? x : y)); });
        SourcePyramid source(ramp.view());
        const Picture out = renderAll(*pipeline, source, 0, Interpolation::Bilinear, pool, SampleDepth::Sixteen);
        double worst = 0.0;
        int checked = 0;
        for (int y = 0; y < out.height; y += 3)
            for (int x = 0; x < out.width; x += 3) {
                Point p;
                if (!pipeline->toInput({x + 0.5, y + 0.5}, &p))
                    continue;
                // Input pixel centres sit at index + 0.5, so the sample position the renderer
                // should have read is the mapped point minus half a pixel.
                const double exact = (axis == 0 ? p.x : p.y) - 0.5;
                // Points within two pixels of the border are skipped because sampling there reads
                // clamped or black neighbours instead of the ramp.
                if (p.x < 2 || p.y < 2 || p.x > w - 2 || p.y > h - 2)
                    continue;
                worst = std::max(worst, std::fabs(out.sample(x, y, 0) / 16.0 - exact));
                ++checked;
            }
        EXPECT_GT(checked, 100000);
        // Tolerance of the map, plus the 1/256-pixel weights and the 1/16 quantisation of the ramp.
        EXPECT_LE(worst, kMapTolerance + 1.0 / 256 + 1.0 / 32) << "axis " << axis;
    }
}

TEST(Renderer, BicubicMatchesAReferenceInEveryInputFormat)
{
    // A smooth picture turned slightly: every interior pixel is compared with Catmull-Rom
    // computed here in double precision from the exact map, held to the centre 2 x 2 range.
    const int w = 300, h = 200;
    const auto pipeline = pipelineFor(turnedByHorizon(2.3, 100), {w, h});
    ASSERT_TRUE(pipeline);
    WorkerPool pool(4);
    // Catmull-Rom weights for the four neighbours; at t = 0 they are (0, 1, 0, 0), and for any t
    // they sum to 1.
    const auto cubic = [](double t) {
        const double t2 = t * t, t3 = t2 * t;
        return std::array<double, 4>{(-t3 + 2 * t2 - t) / 2, (3 * t3 - 5 * t2 + 2) / 2, (-3 * t3 + 4 * t2 + t) / 2,
                                     (t3 - t2) / 2};
    };
    struct Case
    {
        int channels;
        SampleDepth depth;
    };
    for (const Case c : {Case{3, SampleDepth::Eight}, Case{3, SampleDepth::Sixteen}, Case{1, SampleDepth::Eight}}) {
        Picture input(w, h, c.channels, c.depth);
        const double top = c.depth == SampleDepth::Eight ? 255 : 65535;
        input.fill([&](int x, int y, int ch) {
            // Samples stay between 5% and 95% of full scale, so the reference never has to clip at
            // 0 or at the maximum.
            return unsigned(top * (0.5 + 0.45 * std::sin(x * 0.21 + ch) * std::cos(y * 0.17 - ch)));
        });
        SourcePyramid source(input.view());
        const Picture out = renderAll(*pipeline, source, 0, Interpolation::Bicubic, pool, c.depth);
        int checked = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                Point p;
                ASSERT_TRUE(pipeline->toInput({x + 0.5, y + 0.5}, &p));
                const double sx = p.x - 0.5, sy = p.y - 0.5;
                const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
                // The 4 x 4 neighbourhood spans ix - 1 to ix + 2, so these bounds keep all of it
                // inside the picture.
                if (ix < 1 || iy < 1 || ix + 2 >= w || iy + 2 >= h)
                    continue;
                // Positions are taken to 1/256 pixel, as the renderer does.
                const auto wx = cubic(std::floor((sx - ix) * 256) / 256), wy = cubic(std::floor((sy - iy) * 256) / 256);
                for (int ch = 0; ch < 3; ++ch) {
                    const int from = c.channels == 1 ? 0 : ch;
                    double sum = 0;
                    for (int r = 0; r < 4; ++r)
                        for (int k = 0; k < 4; ++k)
                            sum += wy[r] * wx[k] * input.sample(ix - 1 + k, iy - 1 + r, from);
                    // The result is clamped to the range of the centre 2 x 2 samples, matching a
                    // renderer that removes cubic overshoot; 16-bit gets a tolerance of 2 instead
                    // of 1.
                    const double low = std::min({input.sample(ix, iy, from), input.sample(ix + 1, iy, from),
                                                 input.sample(ix, iy + 1, from), input.sample(ix + 1, iy + 1, from)});
                    const double high = std::max({input.sample(ix, iy, from), input.sample(ix + 1, iy, from),
                                                  input.sample(ix, iy + 1, from), input.sample(ix + 1, iy + 1, from)});
                    ASSERT_NEAR(out.sample(x, y, ch), std::clamp(sum, low, high), c.depth == SampleDepth::Eight ? 1.0 : 2.0)
                        << x << "," << y << " channel " << ch << " of " << c.channels;
                }
                ++checked;
            }
        EXPECT_GT(checked, 40000);
    }
}

TEST(Renderer, SamplingStaysWithinTheNeighbourhoodAndOutsideIsBlack)
{
    // A sharp step from 50 to 200, turned by the horizon: no halo below 50 or above 200.
    Picture step(400, 300);
    step.fill([](int x, int, int) { return x < 200 ? 50u : 200u; });
    // A 200% frame bound lets the output extend beyond the turned picture, so the output contains
    // pixels that map outside it.
    const auto pipeline = pipelineFor(turnedByHorizon(7, 200), {400, 300});
    ASSERT_TRUE(pipeline);
    WorkerPool pool(4);
    SourcePyramid source(step.view());
    for (const Interpolation interpolation : {Interpolation::Bilinear, Interpolation::Bicubic}) {
        const Picture out = renderAll(*pipeline, source, 0, interpolation, pool);
        int inside = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                Point p;
                ASSERT_TRUE(pipeline->toInput({x + 0.5, y + 0.5}, &p));
                const unsigned v = out.sample(x, y, 1);
                // Only points more than a pixel inside the picture must stay between 50 and 200,
                // and only points more than a pixel beyond it must be black; the band between,
                // where the edge is blended, is not checked.
                if (p.x >= 1 && p.y >= 1 && p.x <= 399 && p.y <= 299) {
                    EXPECT_GE(v, 50u);
                    EXPECT_LE(v, 200u);
                    ++inside;
                } else if (p.x < -1 || p.y < -1 || p.x > 401 || p.y > 301) {
                    EXPECT_EQ(v, 0u);
                }
            }
        EXPECT_GT(inside, 100000);
        EXPECT_EQ(out.sample(0, 0, 0), 0u); // the frame's corner lies outside the picture
    }
}

TEST(Renderer, ReducedPreviewSamplesAPrefilteredLevel)
{
    // One-pixel checks alias to stripes when sampled every fourth pixel; the pre-filtered
    // level averages them to an even grey.
    Picture checks(1024, 768);
    checks.fill([](int x, int y, int) { return (x + y) % 2 ? 255u : 0u; });
    const auto pipeline = pipelineFor(turnedByHorizon(1.5, 120), {1024, 768});
    ASSERT_TRUE(pipeline);
    WorkerPool pool(4);
    SourcePyramid source(checks.view());
    // Level 2 is a quarter of the full output on each side, hence the shift by 2.
    const Picture preview = renderAll(*pipeline, source, 2, Interpolation::Bilinear, pool);
    EXPECT_EQ(preview.width, pipeline->outputSize().width >> 2);
    int checked = 0;
    for (int y = 0; y < preview.height; ++y)
        for (int x = 0; x < preview.width; ++x) {
            Point p;
            // A preview pixel centre is scaled by 4 into full-resolution output coordinates before
            // it is mapped back to the input.
            ASSERT_TRUE(pipeline->toInput({(x + 0.5) * 4, (y + 0.5) * 4}, &p));
            // An 8-pixel margin keeps the filtered footprint away from the picture's border, where
            // black would pull the average down.
            if (p.x < 8 || p.y < 8 || p.x > 1016 || p.y > 760)
                continue;
            EXPECT_NEAR(double(preview.sample(x, y, 0)), 127.5, 1.5);
            ++checked;
        }
    EXPECT_GT(checked, 30000);
    // Rendering level 2 leaves three prepared levels, which the test reads as 0, 1 and 2.
    EXPECT_EQ(source.preparedLevels(), 3);
}

// The request's raster has the same size as the region, so only its position decides the outcome.
TEST(Renderer, RegionOutsideTheOutputFails)
{
    const Picture input = noise(64, 64);
    SourcePyramid source(input.view());
    const auto pipeline = pipelineFor({}, {64, 64});
    Picture out(10, 10);
    RenderRequest request;
    request.pipeline = pipeline.get();
    request.source = &source;
    // Identity output is 64 pixels wide, so a region starting at x = 64 lies entirely to the right
    // of it and render must return false.
    request.region = {64, 0, 10, 10};
    request.target = out.raster();
    WorkerPool pool(2);
    EXPECT_FALSE(render(request, pool));
}
