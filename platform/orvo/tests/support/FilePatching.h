#pragma once

#include <cstdint>
#include <vector>

namespace OrvoTest {

// Byte surgery on test files, to make broken ones from good ones.

// Sets the width and height that a JPEG's frame header (SOF) states.
bool patchJpegSize(std::vector<unsigned char>& jpeg, std::uint16_t width, std::uint16_t height);
// Offset of the first byte after a JPEG's first start-of-scan segment.
std::size_t jpegScanStart(const std::vector<unsigned char>& jpeg);
// Inserts an APPn segment with `payload` right after the JPEG's SOI.
void insertJpegSegment(std::vector<unsigned char>& jpeg, int appNumber, const std::vector<unsigned char>& payload);

// One APP2 chunk of an ICC profile as a JPEG carries it: the number it has, the count of chunks it
// states and its bytes.
struct IccChunkPatch {
    int number;
    int count;
    std::vector<unsigned char> bytes;
};
// Puts these chunks, in their order, in place of the JPEG's ICC profile segments, right after its SOI.
void replaceJpegIccChunks(std::vector<unsigned char>& jpeg, const std::vector<IccChunkPatch>& chunks);

// Sets every value of a tag in the first IFD of a little-endian TIFF
// (inline or out-of-line SHORT and LONG values).
bool patchTiffTag(std::vector<unsigned char>& tiff, std::uint16_t tag, std::uint32_t value);

} // namespace OrvoTest
