#pragma once

// The samples of the pixels the engine hands over: three per pixel, or, for
// the previews and the views' parts, one native 0xffRRGGBB word per pixel.

#include "standalone/pixelDataPtr.h"

#include <QtGlobal>

// Channel `channel` (0 red, 1 green, 2 blue) of pixel (x, y) of an 8-bit block.
inline int renderedChannel(const PixelDataPtr& pixels, int x, int y, int channel)
{
    if (pixels->SampleLayout() == Orvo::kSampleLayoutRGB32)
        return int(reinterpret_cast<const quint32*>(pixels->Row(y))[x] >> (16 - 8 * channel)) & 0xff;
    return pixels->Row(y)[3 * x + channel];
}
