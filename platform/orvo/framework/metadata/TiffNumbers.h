#pragma once

#include <cstdint>

namespace Orvo {

// Reads and writes the numbers of TIFF structures (of 1 to 4 bytes) in their byte order.
class TiffNumbers {
public:
    explicit TiffNumbers(bool littleEndian) : m_littleEndian(littleEndian) {}

    std::uint32_t read(const unsigned char* at, int size) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint32_t(at[m_littleEndian ? i : size - 1 - i]) << (8 * i);
        return value;
    }
    void write(unsigned char* at, std::uint32_t value, int size) const
    {
        for (int i = 0; i < size; ++i)
            at[m_littleEndian ? i : size - 1 - i] = static_cast<unsigned char>(value >> (8 * i));
    }

private:
    bool m_littleEndian;
};

} // namespace Orvo
