#pragma once

#include "raster/Samplers.h"

#include <vector>

namespace Orvo::Render {

// Row samplers of 8-bit RGB pictures into 8-bit RGB output that use the processor's vector
// instructions, or null when it has none that they need. They give the very same pixels as
// the portable samplers.
RowSampler sse41Rgb8RowSampler(Interpolation interpolation);
RowSampler avx2Rgb8RowSampler(Interpolation interpolation);

struct VectorRowSampler
{
    const char* instructions; // "avx2", "sse4.1"
    RowSampler sampler;
};

// Every vector sampler of 8-bit RGB pictures the processor runs, the fastest first.
std::vector<VectorRowSampler> vectorRgb8RowSamplers(Interpolation interpolation);

} // namespace Orvo::Render
