#pragma once

#include "Orvo/Dictionary.h"

namespace Orvo {

class PixelData;

// "HistogramData" of rendered RGB pixels: 256 counts each for "Red", "Green", "Blue" and
// "Luminance" (0.299 R + 0.587 G + 0.114 B); 16-bit samples fall in the bin of their high byte.
Dictionary histogramOf(const PixelData& block);

} // namespace Orvo
