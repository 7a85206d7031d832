#pragma once

#include "Orvo/PixelData.h"

namespace Orvo {

// A new block reduced by 2^level in both directions (rounded up), each
// pixel the mean of the block of source pixels it covers; null when the
// memory cannot be had.
PixelData* reducePixels(const PixelData& source, int level);

} // namespace Orvo
