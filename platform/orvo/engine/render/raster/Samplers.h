#pragma once

#include "raster/Raster.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Orvo::Render {

// Sample positions are fixed-point index coordinates of the sampled level: 16 fraction bits,
// index k being the centre of pixel k. Positions outside the picture give black; along the
// border the outside counts as black, which smooths the picture's edge over one pixel.
constexpr int kFixedFractionBits = 16;
constexpr std::int64_t kFixedOne = std::int64_t(1) << kFixedFractionBits;
// A position that no picture covers: where the map is undefined.
constexpr std::int64_t kNowhere = std::numeric_limits<std::int64_t>::min() / 4;

inline std::int64_t toFixed(double index)
{
    if (index != index)
        return kNowhere;
    // Positions far outside are all alike (black); bounding them keeps the cell interpolation
    // of the renderer within 64 bits. The offset turns truncation into floor.
    index = index < -1e6 ? -1e6 : (index > 1e9 ? 1e9 : index);
    constexpr double kOffset = 1099511627776.0; // 2^40
    return std::int64_t(index * double(kFixedOne) + kOffset) - std::int64_t(kOffset);
}

enum class Interpolation
{
    Bilinear,
    Bicubic, // Catmull-Rom, held within the range of the four nearest samples
};

// Samples `count` positions of `source` into interleaved RGB samples of `outputDepth` at `out`.
using RowSampler = void (*)(const ConstRaster& source, const std::int64_t* xs, const std::int64_t* ys, int count,
                            std::uint8_t* out);

// The instruction sets the samplers of 8-bit RGB pictures come in, narrowest first.
enum class SamplerInstructions
{
    Portable,
    Sse41,
    Avx2,
    Avx512,
};

// "portable", "sse4.1", "avx2" or "avx512": the names ORVO_SAMPLER_INSTRUCTIONS takes.
const char* nameOf(SamplerInstructions instructions);
// The widest instructions both the processor and the operating system run.
SamplerInstructions widestSupportedInstructions();

struct SamplerInstructionsChoice
{
    SamplerInstructions instructions;
    // Why the setting was not followed; empty when it was, or when there was none.
    std::string note;
};
// What a value of ORVO_SAMPLER_INSTRUCTIONS (null or empty: unset) chooses where `widest` is
// the widest supported: the named instructions when no wider, else `widest`, with a note.
SamplerInstructionsChoice chooseSamplerInstructions(const char* setting, SamplerInstructions widest);
// The choice the process samples with: the environment read once, at the first call.
const SamplerInstructionsChoice& samplerInstructionsInUse();

// The sampler of the instructions in use for the formats.
RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation);
// The sampler of `instructions` for the formats: the portable one for formats that have no
// vector sampler; null when the processor lacks the instructions.
RowSampler rowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation,
                         SamplerInstructions instructions);
// The name of the instructions in use.
const char* rowSamplerInstructions();
// The sampler in plain C++, which the vector-instruction samplers match pixel for pixel.
RowSampler portableRowSamplerFor(const ConstRaster& source, SampleDepth outputDepth, Interpolation interpolation);

} // namespace Orvo::Render
