/*
 * Fills an engine pixel block of 8-bit interleaved RGB samples with one colour, so a test can feed
 * a scene pixels without having the engine process a picture.
 */
#pragma once

// Engine pixel blocks made by a test, for feeding the scenes directly.

#include "standalone/pixelDataPtr.h"

#include <QColor>

inline PixelDataPtr solidPixels(int width, int height, const QColor& colour)
{
    PixelDataPtr block = makePixelDataPtr(
        Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height));
    // A block that is null or invalid is returned unfilled, so the caller has to check it.
    if (!block || block->IsInvalid())
        return block;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = block->Row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<unsigned char>(colour.red());
            row[3 * x + 1] = static_cast<unsigned char>(colour.green());
            row[3 * x + 2] = static_cast<unsigned char>(colour.blue());
        }
    }
    return block;
}
