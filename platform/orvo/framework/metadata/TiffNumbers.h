#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Whether the 4 bytes at `bytes` begin a TIFF structure: its byte order, then 42 in that order.
inline bool isTiffHeader(const unsigned char* bytes)
{
    return std::memcmp(bytes, "II\x2A\x00", 4) == 0 || std::memcmp(bytes, "MM\x00\x2A", 4) == 0;
}

// Bytes of a TIFF structure's header: its byte order, 42, and the offset of its first directory.
constexpr std::size_t kTiffHeaderBytes = 8;
// Bytes of a directory entry.
constexpr std::size_t kTiffEntryBytes = 12;

// Tags of the entries that lead to the EXIF directory and that hold the maker note.
constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kMakerNoteTag = 0x927C;

// What the metadata library reads of a TIFF structure: no directory of more entries than this, no
// entry that counts more values than this.
constexpr std::uint32_t kLargestReadDirectory = 256;
constexpr std::uint32_t kLargestReadCount = 0x0FFFFFFF;

// Bytes of one value of a TIFF field type (BigTIFF's among them); 0 for a type the format does
// not know.
inline std::uint64_t tiffTypeSize(std::uint32_t type)
{
    static const std::uint64_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
    return type < sizeof kSizes / sizeof kSizes[0] ? kSizes[type] : 0;
}

} // namespace Orvo
