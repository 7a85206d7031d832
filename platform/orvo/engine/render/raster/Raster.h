#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvo::Render {

enum class SampleDepth
{
    Eight,   // uint8_t samples, 0..255
    Sixteen, // uint16_t samples, 0..65535
};

inline int bytesPerSample(SampleDepth depth) { return depth == SampleDepth::Eight ? 1 : 2; }

// Interleaved pixels seen in place: rows of width * channels samples, `stride` bytes apart.
template <typename Byte>
struct BasicRaster
{
    Byte* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    int channels = 3;
    SampleDepth depth = SampleDepth::Eight;

    Byte* row(int y) const { return data + y * stride; }
    int pixelBytes() const { return channels * bytesPerSample(depth); }
};

using Raster = BasicRaster<std::uint8_t>;
using ConstRaster = BasicRaster<const std::uint8_t>;

inline ConstRaster constView(const Raster& r) { return {r.data, r.width, r.height, r.stride, r.channels, r.depth}; }

} // namespace Orvo::Render
