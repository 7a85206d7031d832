#pragma once

#include "Orvo/PixelRows.h"
#include "Orvo/Status.h"
#include "metadata/PrintResolution.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace Orvo {

// A JPEG file carries its ICC profile in at most 255 APP2 chunks of this many bytes.
inline constexpr std::size_t kJpegProfileChunkPayload = 65519;
inline constexpr std::size_t kLargestJpegProfile = 255 * kJpegProfileChunkPayload;

// The APPn segments of a saved JPEG file (each one's content, empty when it has none), its
// ICC profile (the save's own bytes, null when there is none) and the density its JFIF segment
// states (a file with EXIF data has none).
struct JpegSegments {
    JfifDensity density;
    std::vector<unsigned char> exif;
    std::vector<unsigned char> xmp;
    std::vector<unsigned char> iptc;
    const std::vector<unsigned char>* iccProfile = nullptr;

    // What the segments add to the file, markers included.
    std::size_t byteCount() const;
};

// What every libjpeg run of one saved file shares.
struct JpegRun {
    PixelRows& pixels;
    int quality; // 1 .. 100
    const JpegSegments& segments;
};

// Whether the file keeps full colour resolution: greyscale files have one component, high
// qualities keep every colour sample.
bool keepsFullColour(const JpegRun& run);

// Encodes rows first .. first + count - 1 of the picture as a baseline JPEG of their own into
// `destination`: with the segments when `withSegments`, with a restart marker every
// `restartInterval` MCUs (0: none), releasing the rows as they are encoded when `releaseRows`.
// False, with the status filled, when libjpeg fails (the destination refused bytes: a write
// error) or the rows stop coming.
bool compressRows(const JpegRun& run, int first, int count, unsigned restartInterval, bool withSegments,
                  bool releaseRows, jpeg_destination_mgr& destination, StatusTemplate* status);

} // namespace Orvo
