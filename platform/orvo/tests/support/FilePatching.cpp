/*
 * Test helpers that edit JPEG and TIFF bytes in memory to give files chosen sizes, extra segments,
 * other ICC chunks or other tag values. The JPEG helpers start at byte 2, past the start-of-image
 * marker, and look for 0xFF marker pairs. The TIFF helper handles only little-endian files and
 * only their first IFD. Each helper reports success by finding its target, not by checking that
 * the result is a valid file.
 */
#include "support/FilePatching.h"

#include <algorithm>

namespace OrvoTest {

namespace {

// Least significant byte first: the bytes 08 00 00 00 give 8.
std::uint32_t little32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t little16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Writes the low `bytes` bytes of `value`, least significant first; 0x12345678 with 2 bytes writes
// 78 56.
void putLittle(unsigned char* p, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Start-of-frame markers of every coding (Huffman or arithmetic, sequential,
// progressive or lossless); C4, C8 and CC are other segments.
bool isFrameHeader(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

bool patchJpegSize(std::vector<unsigned char>& jpeg, std::uint16_t width, std::uint16_t height)
{
    // The first frame header found byte by byte wins. Its length takes i+2..i+3 and its precision
    // i+4, so the big-endian height sits at i+5 and the width at i+7. The bound i + 9 < size keeps
    // i+8 in range.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && isFrameHeader(jpeg[i + 1])) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            return true;
        }
    }
    return false;
}

std::size_t jpegScanStart(const std::vector<unsigned char>& jpeg)
{
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            // The length counts its own two bytes but not the marker, so the scan data starts at i
            // + 2 + length. Without a start of scan the whole size is returned.
            const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
            return i + 2 + length;
        }
    }
    return jpeg.size();
}

void insertJpegSegment(std::vector<unsigned char>& jpeg, int appNumber, const std::vector<unsigned char>& payload)
{
    const std::size_t length = payload.size() + 2;
    std::vector<unsigned char> segment = {0xFF, static_cast<unsigned char>(0xE0 + appNumber),
                                          static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    // Goes straight after the start-of-image marker, ahead of every other segment.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
}

void replaceJpegIccChunks(std::vector<unsigned char>& jpeg, const std::vector<IccChunkPatch>& chunks)
{
    static const char kSignature[] = "ICC_PROFILE"; // with its zero
    std::size_t at = 2;
    // Walks whole segments up to the start of scan or the first byte that is not 0xFF. An erased
    // segment is not stepped over, because the next one now begins at `at`.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        const bool icc = jpeg[at + 1] == 0xE2 && at + 4 + sizeof kSignature <= jpeg.size() &&
                         std::equal(kSignature, kSignature + sizeof kSignature, jpeg.begin() + std::ptrdiff_t(at + 4));
        if (icc)
            jpeg.erase(jpeg.begin() + std::ptrdiff_t(at), jpeg.begin() + std::ptrdiff_t(at + 2 + length));
        else
            at += 2 + length;
    }
    // Each chunk is inserted at byte 2, so going in reverse leaves them in the given order.
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        std::vector<unsigned char> payload(kSignature, kSignature + sizeof kSignature);
        // After the signature and its zero come the chunk number and the count, one byte each.
        payload.push_back(static_cast<unsigned char>(chunk->number));
        payload.push_back(static_cast<unsigned char>(chunk->count));
        payload.insert(payload.end(), chunk->bytes.begin(), chunk->bytes.end());
        insertJpegSegment(jpeg, 2, payload);
    }
}

bool patchTiffTag(std::vector<unsigned char>& tiff, std::uint16_t tag, std::uint32_t value)
{
    if (tiff.size() < 8 || tiff[0] != 'I')
        return false;
    const std::uint32_t ifd = little32(&tiff[4]);
    // The first IFD's offset is at byte 4; it starts with a two-byte entry count, and each entry
    // is 12 bytes.
    if (ifd + 2 > tiff.size())
        return false;
    const std::uint16_t count = little16(&tiff[ifd]);
    for (std::uint16_t i = 0; i < count && ifd + 14u + 12u * i <= tiff.size(); ++i) {
        unsigned char* entry = &tiff[ifd + 2 + 12u * i];
        if (little16(entry) != tag)
            continue;
        const std::uint16_t type = little16(entry + 2);
        const std::uint32_t values = little32(entry + 4);
        // Type 3 takes 2 bytes per value and any other type is taken as 4. Up to 4 bytes in all,
        // the values sit in the entry itself; beyond that the field is an offset into the file.
        const int bytes = type == 3 ? 2 : 4;
        const std::uint64_t total = std::uint64_t(values) * std::uint64_t(bytes);
        if (total > 4 && little32(entry + 8) + total > tiff.size())
            return false;
        unsigned char* data = total <= 4 ? entry + 8 : &tiff[little32(entry + 8)];
        // Every value of the tag is set to the same `value`.
        for (std::uint32_t v = 0; v < values; ++v)
            putLittle(data + v * std::uint32_t(bytes), value, bytes);
        return true;
    }
    return false;
}

} // namespace OrvoTest
