#include "metadata/MakerNotePlacement.h"

#include "metadata/TiffNumbers.h"

#include <cstdint>
#include <vector>

namespace Orvo {

namespace {

constexpr std::size_t kEntrySize = 12;

// Bytes of one value of a TIFF field type; 0 for a type the format does not know.
std::uint64_t typeSize(std::uint32_t type)
{
    static const std::uint64_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof kSizes / sizeof kSizes[0] ? kSizes[type] : 0;
}

} // namespace

bool canonMakerNoteReadInPlace(const Exiv2::ExifData& exif)
{
    const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    const auto offset = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.Offset"));
    const auto order = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.ByteOrder"));
    if (make == exif.end() || make->toString().rfind("Canon", 0) != 0 || note == exif.end() || offset == exif.end() ||
        order == exif.end() || note->count() == 0)
        return true;
    std::vector<Exiv2::byte> bytes(note->size());
    note->copy(bytes.data(), Exiv2::littleEndian); // undefined bytes: copied as they are
    const TiffNumbers numbers(order->toString() == "II");
    const std::uint64_t start = std::uint64_t(offset->toLong());
    if (bytes.size() < 2)
        return false;
    const std::uint32_t entries = numbers.read(bytes.data(), 2);
    const std::uint64_t valuesStart = 2 + kEntrySize * entries;
    if (valuesStart > bytes.size())
        return false;
    // Every value too long for its entry lies in the maker note, past the entries.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const Exiv2::byte* entry = bytes.data() + 2 + kEntrySize * i;
        const std::uint64_t length = typeSize(numbers.read(entry + 2, 2)) * numbers.read(entry + 4, 4);
        if (length <= 4)
            continue;
        const std::uint64_t at = numbers.read(entry + 8, 4);
        if (at < start + valuesStart || at - start + length > bytes.size())
            return false;
    }
    return true;
}

} // namespace Orvo
