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

// Takes the rows of a whole decode as they are decoded, told from the decoding thread, and may stop
// the decode.
class DecodeWatcher {
public:
    virtual ~DecodeWatcher() = default;
    // The watcher's block the rows go into (8-bit samples of `layout`, width x height), asked for
    // once the file has passed the checks made before memory is spent; null when there is none.
    // The picture then gets no pixels of its own.
    virtual PixelData* blockFor(int width, int height, int layout) = 0;
    // Rows 0 .. end - 1 hold their pixels (damaged data show only when the decode ends).
    virtual void rowsDecoded(int end) = 0;
    // Asked as the decode goes: once true, it ends as cancelled.
    virtual bool stopped() const = 0;
};

struct DecodeRequest {
    DecodeDepth depth = DecodeDepth::Full;
    // For Reduced: the reduced picture's longer side stays at least this long.
    unsigned int minimumLongSide = 0;
    // For Full, of a JPEG file: takes the rows as they come (may be null).
    DecodeWatcher* watcher = nullptr;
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
