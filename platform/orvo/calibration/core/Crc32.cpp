/*
 * Computes the CRC-32 of a byte range using a 256-entry table that is built once and then folds in
 * one byte per step.
 */
#include "Crc32.h"

#include <array>

namespace Orvo {
namespace Calibration {

namespace {

std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

} // namespace

uint32_t crc32(const uint8_t* bytes, size_t size)
{
    // As a function-local static, the table is built on the first call only, and every later call
    // shares it.
    static const std::array<uint32_t, 256> table = makeTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace Calibration
} // namespace Orvo
