#pragma once

#include "raster/Samplers.h"

namespace Orvo::Render {

// Row samplers of 8-bit RGB pictures into 8-bit RGB output that use the processor's vector
// instructions, or null when it has none that they need. They give the very same pixels as
// the portable samplers.
RowSampler sse41Rgb8RowSampler(Interpolation interpolation);
RowSampler avx2Rgb8RowSampler(Interpolation interpolation);
RowSampler avx512Rgb8RowSampler(Interpolation interpolation);

} // namespace Orvo::Render
