#pragma once

#include "Orvo/Dictionary.h"

#include <array>
#include <cstdint>

namespace Orvo {

class PixelData;

// "HistogramData" of rendered RGB pixels, counted block by block: 256 counts each for "Red",
// "Green", "Blue" and "Luminance" (0.299 R + 0.587 G + 0.114 B); 16-bit samples fall in the
// bin of their high byte.
class Histogram
{
public:
    void count(const PixelData& block);
    Dictionary data() const;

private:
    using Bins = std::array<std::int64_t, 256>;
    Bins red_{};
    Bins green_{};
    Bins blue_{};
    Bins luminance_{};
};

} // namespace Orvo
