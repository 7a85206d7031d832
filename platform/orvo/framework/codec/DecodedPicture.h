#pragma once

#include "Orvo/PixelData.h"
#include "Orvo/PixelFormat.h"

namespace Orvo {

// What a decoder asks for.
enum class DecodeDepth {
    Header,  // size and pixel format only
    Reduced, // pixels reduced by a power of two (see minimumLongSide)
    Full,    // every pixel
};

struct DecodeRequest {
    DecodeDepth depth = DecodeDepth::Full;
    // For Reduced: the reduced picture's longer side stays at least this long.
    unsigned int minimumLongSide = 0;
};

// What a decoder gives: the file's picture size and format, and the decoded
// pixels (owned; null for a header-only decode).
struct DecodedPicture {
    DecodedPicture() = default;
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    ~DecodedPicture() { PixelData::Destroy(pixels); }

    // Hands the pixels over to the caller.
    PixelData* takePixels()
    {
        PixelData* taken = pixels;
        pixels = nullptr;
        return taken;
    }

    unsigned int width = 0;
    unsigned int height = 0;
    PixelFormat format;
    PixelData* pixels = nullptr;
};

// The reduction level (power of two) that keeps the longer side of a
// width x height picture at least minimumLongSide long, and is at most
// maximumLevel.
int reductionLevelFor(unsigned int width, unsigned int height, unsigned int minimumLongSide, int maximumLevel);

} // namespace Orvo
