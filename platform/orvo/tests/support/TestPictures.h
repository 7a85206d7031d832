#pragma once

#include "Orvo/PixelData.h"

#include <cstdint>
#include <string>

namespace OrvoTest {

// The sample the test pattern has at (x, y) in `channel`, for 8 or 16 bits:
// a smooth gradient per channel with a fine checker added, so that row,
// column and channel mix-ups all show.
unsigned int patternSample(int x, int y, int channel, int bits);

// A block filled with the pattern (8 or 16 bits; 1 or 3 channels). Destroy
// it with Orvo::PixelData::Destroy.
Orvo::PixelData* makePatternPixels(int width, int height, int channels, int bits);

// Largest difference between a block's samples and the pattern.
unsigned int largestPatternError(const Orvo::PixelData& pixels, int bits);

// How a test TIFF is laid out.
struct TiffRecipe {
    int width = 48;
    int height = 40;
    int bits = 8;
    int samplesPerPixel = 3;
    int extraSamples = 0;
    std::uint16_t photometric = 2;  // PHOTOMETRIC_RGB
    std::uint16_t compression = 1;  // COMPRESSION_NONE
    std::uint16_t sampleFormat = 1; // SAMPLEFORMAT_UINT
    bool tiled = false;
    bool planar = false;
};

// Writes a TIFF filled with the pattern (white-is-zero files hold the
// pattern inverted, so that they read back as the pattern).
void writeTestTiff(const std::string& path, const TiffRecipe& recipe);

enum class JpegCoding {
    Baseline,
    Progressive,
    Arithmetic,            // sequential, arithmetic-coded
    ArithmeticProgressive,
};

// Writes a JPEG of the pattern: 1 (grey), 3 (colour) or 4 (CMYK) components.
void writeTestJpeg(const std::string& path, int width, int height, int components, int quality, JpegCoding coding);
void writeTestJpeg(const std::string& path, int width, int height, int components, int quality,
                   bool progressive);

} // namespace OrvoTest
