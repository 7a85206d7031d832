#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvo {

// Caps that keep a broken or hostile file from exhausting memory or time.
constexpr std::uint64_t kMaximumImagePixels = 250000000ull;
// Memory a codec library may allocate for one picture besides its pixels.
constexpr std::size_t kMaximumCodecMemory = std::size_t(1) << 30;
// Decode buffer of one TIFF tile, unless the picture itself is larger.
constexpr std::size_t kMaximumTileBytes = std::size_t(64) << 20;
// Progressive JPEG scans; real files have a dozen.
constexpr int kMaximumJpegScans = 500;
// Decoder warnings tolerated before a file counts as corrupt.
constexpr int kMaximumDecodeWarnings = 100;

} // namespace Orvo
