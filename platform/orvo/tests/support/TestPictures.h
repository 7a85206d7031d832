#pragma once

#include "Orvo/PixelData.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // Photoshop image resources (tag 34377), as Photoshop leaves them in its TIFF files.
    std::vector<unsigned char> photoshopResources;
    // Bytes of layers a layered TIFF keeps beside its picture (image source data, tag 37724).
    std::size_t layerBytes = 0;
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

// libjpeg's own decode of a JPEG file in one run, with nothing of ours around it: a grey picture
// as grey rows, any other as RGB rows. `pixels` is resized to the picture and keeps the storage
// it has, so that decoding into the same buffer again times the codec's work alone.
void decodeWithLibjpeg(const std::string& path, std::vector<unsigned char>& pixels);

// The same into a new buffer.
std::vector<unsigned char> libjpegPixels(const std::string& path);

// A block's samples row after row with no padding, as libjpegPixels gives them.
std::vector<unsigned char> packedPixels(const Orvo::PixelData& block);

} // namespace OrvoTest
