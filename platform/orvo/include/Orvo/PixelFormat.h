#pragma once

#include "Orvo/Export.h"

namespace Orvo {

// Colour model of a picture.
enum PixelType {
    kPixelTypeRGB = 0,
    kPixelTypeCMYK = 1,        // recognised, not loadable
    kPixelTypeUnsupported = 2, // any other colour model or sample layout (palette, alpha, Lab, floats, ...)
    kPixelTypeGray = 3,
};

// Pixel type and sample size of an image.
class ORVO_FRAMEWORK_API PixelFormat {
public:
    PixelFormat() = default;
    PixelFormat(int type, int channelCount, int sampleSize, bool alpha = false);

    // A PixelType value.
    int Type() const { return m_type; }
    // Channels per pixel in the image's buffer: 1 for grey, 3 for RGB, 4 for CMYK.
    int GetBufferChannelCount() const { return m_channelCount; }
    // Bits per sample: 8 or 16.
    int GetSampleSize() const { return m_sampleSize; }
    // Bytes per pixel in the buffer.
    unsigned int Size() const { return static_cast<unsigned int>(m_channelCount * (m_sampleSize / 8)); }
    // Whether the file's pixels carry a transparency channel (such pictures are not loadable).
    bool HasAlpha() const { return m_alpha; }

    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }

private:
    int m_type = kPixelTypeUnsupported;
    int m_channelCount = 0;
    int m_sampleSize = 0;
    bool m_alpha = false;
};

} // namespace Orvo
