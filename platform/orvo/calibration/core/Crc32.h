#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvo {
namespace Calibration {

// CRC-32 with the IEEE polynomial (the one of zip and PNG).
uint32_t crc32(const uint8_t* bytes, size_t size);

} // namespace Calibration
} // namespace Orvo
