/*
 * Recognises image and camera raw formats from magic bytes at the start of a file. The specific
 * raw signatures are tested before the generic TIFF headers. TIFF-based files are then split into
 * CR2, DNG or plain TIFF by a marker at offset 8 or a tag in the first IFD.
 */
#include "FileFormatSniffer.h"

#include "codec/FileReader.h"

#include <cstring>
#include <vector>

namespace Orvo {

namespace {

bool startsWith(const unsigned char* data, std::size_t size, const char* magic, std::size_t magicSize,
                std::size_t offset = 0)
{
    // The size check keeps the compare inside the buffer; magic lengths are passed explicitly
    // because several signatures contain NUL bytes.
    return size >= offset + magicSize && std::memcmp(data + offset, magic, magicSize) == 0;
}

unsigned readUInt16(const unsigned char* p, bool littleEndian)
{
    return littleEndian ? unsigned(p[0]) | unsigned(p[1]) << 8 : unsigned(p[1]) | unsigned(p[0]) << 8;
}

unsigned long readUInt32(const unsigned char* p, bool littleEndian)
{
    return littleEndian ? (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16 |
                              (unsigned long)p[3] << 24
                        : (unsigned long)p[3] | (unsigned long)p[2] << 8 | (unsigned long)p[1] << 16 |
                              (unsigned long)p[0] << 24;
}

// Whether the first IFD of a classic TIFF header carries the DNG version tag.
bool hasDngVersionTag(const unsigned char* data, std::size_t size, bool littleEndian)
{
    constexpr unsigned kDngVersionTag = 50706;
    if (size < 8)
        return false;
    const unsigned long ifdOffset = readUInt32(data + 4, littleEndian);
    // Offsets that fall inside the 8-byte header, or leave no room for the 2-byte entry count, are
    // rejected.
    if (ifdOffset < 8 || ifdOffset + 2 > size)
        return false;
    const unsigned count = readUInt16(data + ifdOffset, littleEndian);
    for (unsigned i = 0; i < count; ++i) {
        // IFD entries are 12 bytes each after the count, with the tag id first. With the IFD at 8,
        // entry 3 starts at 8 + 2 + 36 = 46 and needs 58 bytes. An IFD cut off by the end of the
        // buffer counts as having no DNG tag.
        const unsigned long entry = ifdOffset + 2 + 12ul * i;
        if (entry + 12 > size)
            return false;
        if (readUInt16(data + entry, littleEndian) == kDngVersionTag)
            return true;
    }
    return false;
}

} // namespace

FileFormat sniffFileFormat(const unsigned char* data, std::size_t size)
{
    if (startsWith(data, size, "\xFF\xD8\xFF", 3))
        return kFileFormatJPEG;
    if (startsWith(data, size, "FUJIFILMCCD-RAW", 15))
        return kFileFormatRAF;
    if (startsWith(data, size, "\0MRM", 4))
        return kFileFormatMRW;
    if (startsWith(data, size, "II\x1A\0\0\0HEAPCCDR", 14))
        return kFileFormatCRW;
    // These ORF, RW2 and CRW headers share the "II"/"MM" byte-order marks but not the TIFF magic,
    // so they must be tested before the TIFF branch.
    if (startsWith(data, size, "IIRO", 4) || startsWith(data, size, "IIRS", 4) || startsWith(data, size, "MMOR", 4))
        return kFileFormatORF;
    if (startsWith(data, size, "IIU\0", 4))
        return kFileFormatRW2;
    const bool littleTiff = startsWith(data, size, "II*\0", 4);
    const bool bigEndianTiff = startsWith(data, size, "MM\0*", 4);
    if (littleTiff || bigEndianTiff) {
        if (startsWith(data, size, "CR\x02", 3, 8))
            return kFileFormatCR2;
        if (hasDngVersionTag(data, size, littleTiff))
            return kFileFormatDNG;
        return kFileFormatTIFF;
    }
    // BigTIFF is reported as TIFF without looking for CR2 or DNG markers.
    if (startsWith(data, size, "II+\0", 4) || startsWith(data, size, "MM\0+", 4))
        return kFileFormatTIFF; // BigTIFF
    return kFileFormatUnknown;
}

FileFormat sniffFileFormat(const FileReader& file)
{
    std::vector<unsigned char> head(kFileFormatSniffBytes);
    const long long count = file.read(0, head.size(), head.data());
    // A short file passes only the bytes actually read; a failed or empty read gives unknown.
    return count > 0 ? sniffFileFormat(head.data(), std::size_t(count)) : kFileFormatUnknown;
}

} // namespace Orvo
