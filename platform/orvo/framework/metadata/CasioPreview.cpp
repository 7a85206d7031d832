#include "metadata/CasioPreview.h"

#include "metadata/TiffNumbers.h"

#include <cstdint>
#include <cstring>

namespace Orvo {

namespace {

constexpr std::uint32_t kPreviewStartTag = 0x0004;
constexpr std::uint32_t kPreviewTag = 0x2000;
constexpr std::uint32_t kLongType = 4;
constexpr unsigned char kCasioSignature[] = {'Q', 'V', 'C', 0, 0, 0};

// The entry of `tag` in the directory at `at`; null when `tiff` does not hold the directory's
// entries or none is of `tag`.
unsigned char* entryOf(unsigned char* tiff, std::size_t size, const TiffNumbers& numbers, std::uint64_t at,
                       std::uint32_t tag)
{
    if (at + 2 > size)
        return nullptr;
    const std::uint32_t entries = numbers.read(tiff + at, 2);
    if (at + 2 + kTiffEntryBytes * entries > size)
        return nullptr;
    for (std::uint32_t i = 0; i < entries; ++i) {
        unsigned char* entry = tiff + at + 2 + kTiffEntryBytes * i;
        if (numbers.read(entry, 2) == tag)
            return entry;
    }
    return nullptr;
}

} // namespace

void placeCasioPreviewStart(unsigned char* tiff, std::size_t size)
{
    if (size < 8 || !isTiffHeader(tiff))
        return;
    const TiffNumbers numbers(tiff[0] == 'I');
    const unsigned char* exif = entryOf(tiff, size, numbers, numbers.read(tiff + 4, 4), kExifDirectoryTag);
    const unsigned char* note = exif ? entryOf(tiff, size, numbers, numbers.read(exif + 8, 4), kMakerNoteTag) : nullptr;
    if (!note || numbers.read(note + 4, 4) < sizeof kCasioSignature)
        return;
    const std::uint64_t noteAt = numbers.read(note + 8, 4);
    if (noteAt + sizeof kCasioSignature > size || std::memcmp(tiff + noteAt, kCasioSignature, sizeof kCasioSignature) != 0)
        return;
    // The library writes this maker note big-endian; its offsets count from the structure's start.
    const TiffNumbers noteNumbers(false);
    const std::uint64_t directory = noteAt + sizeof kCasioSignature;
    unsigned char* start = entryOf(tiff, size, noteNumbers, directory, kPreviewStartTag);
    const unsigned char* preview = entryOf(tiff, size, noteNumbers, directory, kPreviewTag);
    if (!start || !preview || noteNumbers.read(start + 2, 2) != kLongType || noteNumbers.read(start + 4, 4) != 1)
        return;
    const std::uint64_t previewBytes = tiffTypeSize(noteNumbers.read(preview + 2, 2)) * noteNumbers.read(preview + 4, 4);
    if (previewBytes > 4) // else the preview lies in its entry, and no start leads there
        std::memcpy(start + 8, preview + 8, 4);
}

} // namespace Orvo
