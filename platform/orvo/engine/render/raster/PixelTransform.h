#pragma once

#include <cstdint>

namespace Orvo::Render {

// A per-pixel conversion of rendered interleaved RGB samples, applied in place.
class PixelTransform
{
public:
    virtual ~PixelTransform() = default;
    virtual void apply(std::uint8_t* pixels, int count) const = 0;
};

} // namespace Orvo::Render
