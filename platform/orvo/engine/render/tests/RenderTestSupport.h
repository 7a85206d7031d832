/*
 * Test helpers. Picture owns a tightly packed interleaved buffer and hands out raster views over
 * it. renderRegion and renderAll fill a RenderRequest that renders a region of a pipeline's output
 * into a new Picture.
 */
#pragma once

// Owned pictures and whole renders for the renderer's tests.

#include "raster/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Orvo::Render {

// An owned interleaved picture.
struct Picture
{
    int width = 0;
    int height = 0;
    int channels = 3;
    SampleDepth depth = SampleDepth::Eight;
    std::vector<std::uint8_t> bytes;

    // The buffer is zero-filled and packed with no row padding: 4 x 2 pixels of 3 eight-bit
    // channels take 24 bytes.
    Picture(int w, int h, int c = 3, SampleDepth d = SampleDepth::Eight)
        : width(w), height(h), channels(c), depth(d), bytes(std::size_t(w) * h * c * bytesPerSample(d))
    {
    }
    Raster raster()
    {
        // The stride matches the packed layout. The view points into `bytes`, so it is valid only
        // while this Picture lives.
        return {bytes.data(), width, height, std::ptrdiff_t(width) * channels * bytesPerSample(depth), channels, depth};
    }
    ConstRaster view() const
    {
        return {bytes.data(), width, height, std::ptrdiff_t(width) * channels * bytesPerSample(depth), channels, depth};
    }
    unsigned sample(int x, int y, int c) const
    {
        // The index counts samples, not bytes. Any depth other than Eight is read as two bytes at
        // index * 2, copied out to avoid an unaligned access.
        const std::size_t index = (std::size_t(y) * width + x) * channels + c;
        if (depth == SampleDepth::Eight)
            return bytes[index];
        std::uint16_t v;
        std::memcpy(&v, &bytes[index * 2], 2);
        return v;
    }
    void set(int x, int y, int c, unsigned v)
    {
        const std::size_t index = (std::size_t(y) * width + x) * channels + c;
        if (depth == SampleDepth::Eight) {
            bytes[index] = std::uint8_t(v);
        } else {
            // The value is truncated to the sample's width.
            const std::uint16_t s = std::uint16_t(v);
            std::memcpy(&bytes[index * 2], &s, 2);
        }
    }
    void fill(const std::function<unsigned(int x, int y, int c)>& value)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                    set(x, y, c, value(x, y, c));
    }
};

inline Picture renderRegion(const CorrectionPipeline& pipeline, SourcePyramid& source, int level, PixelRect region,
                            Interpolation interpolation, WorkerPool& pool, SampleDepth depth = SampleDepth::Eight)
{
    Picture out(region.width, region.height, 3, depth);
    RenderRequest request;
    request.pipeline = &pipeline;
    request.source = &source;
    request.level = level;
    request.region = region;
    request.target = out.raster();
    request.interpolation = interpolation;
    // A failed render is recorded as a test failure, but the picture is still returned, holding
    // zeros where nothing was written.
    EXPECT_TRUE(render(request, pool));
    return out;
}

inline Picture renderAll(const CorrectionPipeline& pipeline, SourcePyramid& source, int level,
                         Interpolation interpolation, WorkerPool& pool, SampleDepth depth = SampleDepth::Eight)
{
    // Renders the whole output at `level`, its size reduced by scaledSize, from the origin.
    const Size size = scaledSize(pipeline.outputSize(), level);
    return renderRegion(pipeline, source, level, {0, 0, size.width, size.height}, interpolation, pool, depth);
}

} // namespace Orvo::Render
