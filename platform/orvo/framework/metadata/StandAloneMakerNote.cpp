#include "metadata/StandAloneMakerNote.h"

#include "Orvo/Logging.h"
#include "metadata/TiffMetadataLayout.h"
#include "metadata/TiffNumbers.h"
#include "metadata/TiffStructure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace Orvo {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kCategory = "Metadata";
// "Nikon", its version, then its own TIFF header, from which its offsets count.
constexpr Exiv2::byte kNikonSignature[] = {'N', 'i', 'k', 'o', 'n', 0, 0x02};
// Nikon's header before the maker note's own TIFF header: "Nikon\0" and the 4 bytes of its version.
constexpr std::size_t kNikonHeaderBytes = 10;
// The most bytes a JPEG file's EXIF data hold: a segment's 65,533 bytes of payload less the
// "Exif\0\0" before them. The metadata library leaves tags out of EXIF data that take more.
constexpr std::uint64_t kLargestJpegExifData = 65527;
// What a save adds to the EXIF data it was given, at most: its software name, the orientation, and
// the tags the EXIF rules require (RequiredExifTags.h), a dozen entries and their values.
constexpr std::uint64_t kSavedTagsBytes = 256;
// Entries of Nikon's maker note that lead to a directory: the preview's and the scan's.
constexpr std::uint32_t kPreviewDirectory = 0x0011;
constexpr std::uint32_t kScanDirectory = 0x0E10;
constexpr std::uint32_t kDirectoryType = 13;
// The most directories of a maker note a walk visits. A Nikon maker note has three: its own, its
// preview's and its scan's; sixteen leave room for a few that entries of the directory type lead
// to, and end the walk of a note whose directories lead to ever more.
constexpr std::size_t kMostNoteDirectories = 16;

Bytes bytesOf(const Exiv2::Exifdatum& datum)
{
    Bytes bytes(datum.size());
    datum.copy(bytes.data(), Exiv2::littleEndian); // undefined bytes: copied as they are
    return bytes;
}

// Whether `note` is Nikon's third kind: its signature, its version, then a TIFF header.
bool standsAlone(const Bytes& note)
{
    if (note.size() < kNikonHeaderBytes + kTiffHeaderBytes)
        return false;
    return std::memcmp(note.data(), kNikonSignature, sizeof kNikonSignature) == 0 &&
           isTiffHeader(note.data() + kNikonHeaderBytes);
}

// How far from the maker note's start its directories and their values reach, of what the
// structure holds whole from there (`held`); `note` is the maker note with what was read after it.
class NoteReach {
public:
    NoteReach(const Bytes& note, std::uint64_t held)
        : m_note(note), m_held(held), m_numbers(note[kNikonHeaderBytes] == 'I')
    {
    }

    std::uint64_t reach()
    {
        std::vector<std::uint64_t> pending = {m_numbers.read(m_note.data() + kNikonHeaderBytes + 4, 4)};
        std::set<std::uint64_t> visited;
        while (!pending.empty() && visited.size() < kMostNoteDirectories) {
            const std::uint64_t directory = pending.back();
            pending.pop_back();
            if (visited.insert(directory).second)
                walkDirectory(kNikonHeaderBytes + directory, pending);
        }
        return m_reach;
    }

private:
    // The metadata library reads a value the structure does not hold whole as empty: it reaches
    // nothing.
    void reachTo(std::uint64_t end)
    {
        if (end <= m_held)
            m_reach = std::max(m_reach, end);
    }

    void walkDirectory(std::uint64_t at, std::vector<std::uint64_t>& pending)
    {
        if (at + 2 > m_note.size()) {
            reachTo(at + 2); // past what was read: too far to be the maker note's
            return;
        }
        const std::uint32_t entries = m_numbers.read(m_note.data() + at, 2);
        if (entries > kLargestReadDirectory)
            return;
        const std::uint64_t end = at + 2 + kTiffEntryBytes * entries + 4;
        reachTo(end);
        if (end > m_note.size())
            return;
        for (std::uint32_t i = 0; i < entries; ++i) {
            const unsigned char* entry = m_note.data() + at + 2 + kTiffEntryBytes * i;
            const std::uint32_t tag = m_numbers.read(entry, 2);
            const std::uint32_t type = m_numbers.read(entry + 2, 2);
            const std::uint32_t count = m_numbers.read(entry + 4, 4);
            const std::uint64_t size = tiffTypeSize(type) * count;
            if (count > kLargestReadCount || size == 0)
                continue;
            const std::uint32_t value = m_numbers.read(entry + 8, 4);
            if (size > 4)
                reachTo(kNikonHeaderBytes + std::uint64_t(value) + size);
            const bool leadsToDirectory = tag == kPreviewDirectory || tag == kScanDirectory || type == kDirectoryType;
            if (leadsToDirectory && count == 1)
                pending.push_back(value);
        }
    }

    const Bytes& m_note;
    const std::uint64_t m_held;
    const TiffNumbers m_numbers;
    std::uint64_t m_reach = 0;
};

// Whether `exif`, their maker note `growth` bytes longer, still fit a JPEG file's EXIF data with
// what a save adds: at most a header, a count and a link for each directory, an entry for each
// tag, and each value too long for its entry, on a word boundary, with the data it leads to. The
// tags decoded from the maker note count in its bytes.
bool stillFitJpegExifData(const Exiv2::ExifData& exif, std::uint64_t growth)
{
    std::uint64_t bytes = kTiffHeaderBytes + growth + kSavedTagsBytes;
    std::set<int> directories;
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        if (group == "MakerNote" || Exiv2::ExifTags::isMakerGroup(group))
            continue;
        directories.insert(datum.ifdId());
        const std::uint64_t size = std::uint64_t(datum.size());
        bytes += kTiffEntryBytes + (size > 4 ? size + (size & 1) : 0) + std::uint64_t(datum.sizeDataArea());
    }
    return bytes + 6 * directories.size() <= kLargestJpegExifData;
}

// Whether a part of `structure` other than the maker note holds any byte of [first, end): one of
// its directories, another tag's value, or the picture data (strips, tiles, a thumbnail) that
// `exif` locate. True when the structure cannot be read.
bool othersHold(const TiffStructure& structure, const Exiv2::ExifData& exif, std::uint64_t first, std::uint64_t end)
{
    const auto holdsAny = [first, end](std::uint64_t at, std::uint64_t size) { return at < end && at + size > first; };
    TiffMetadataLayout layout;
    if (!readTiffMetadataLayout(structure, &layout))
        return true;
    for (const TiffMetadataLayout::Range& range : layout.ranges) {
        if (holdsAny(range.first, range.end - range.first))
            return true;
    }
    static const std::pair<std::uint16_t, std::uint16_t> kPictureData[] = {
        {273, 279}, // StripOffsets, StripByteCounts
        {324, 325}, // TileOffsets, TileByteCounts
        {513, 514}, // JPEGInterchangeFormat, JPEGInterchangeFormatLength: a thumbnail
    };
    for (const Exiv2::Exifdatum& offsets : exif) {
        for (const auto& [offsetsTag, sizesTag] : kPictureData) {
            if (offsets.tag() != offsetsTag)
                continue;
            const auto sizes = exif.findKey(Exiv2::ExifKey(sizesTag, offsets.groupName()));
            for (long i = 0; sizes != exif.end() && i < offsets.count() && i < sizes->count(); ++i) {
                if (holdsAny(std::uint64_t(offsets.toLong(i)), std::uint64_t(sizes->toLong(i))))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

bool makerNoteStandsAlone(const Exiv2::ExifData& exif)
{
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    return note != exif.end() && standsAlone(bytesOf(*note));
}

void completeStandAloneMakerNote(Exiv2::ExifData& exif, const TiffStructure& structure, const std::string& path)
{
    const auto offset = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.Offset"));
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    if (note == exif.end() || offset == exif.end() || offset->count() == 0)
        return;
    const Bytes read = bytesOf(*note);
    if (!standsAlone(read))
        return;
    const std::uint64_t start = std::uint64_t(offset->toLong());
    const std::size_t stated = read.size();
    if (start >= structure.size())
        return;
    // The maker note as the structure holds it, with as much of what follows it as could be its own.
    const std::uint64_t held = structure.size() - start;
    Bytes bytes(std::size_t(std::min<std::uint64_t>(held, stated + kLargestJpegExifData)));
    const long long got = structure.read(start, bytes.size(), bytes.data());
    if (got < static_cast<long long>(stated) || !std::equal(read.begin(), read.end(), bytes.begin()))
        return;
    bytes.resize(std::size_t(got));
    const std::uint64_t reach = NoteReach(bytes, held).reach();
    if (reach <= stated)
        return;
    if (!stillFitJpegExifData(exif, reach - stated) || othersHold(structure, exif, start + stated, start + reach)) {
        Log(kLogLevelInfo, kCategory,
            "the maker note of %s states %zu bytes and its entries reach %llu, over bytes that are not its own or "
            "that JPEG EXIF data would not hold: it is kept as stated",
            path.c_str(), stated, static_cast<unsigned long long>(reach));
        return;
    }
    bytes.resize(std::size_t(reach));
    Exiv2::DataValue value(Exiv2::undefined);
    value.read(bytes.data(), long(bytes.size()));
    note->setValue(&value);
    Log(kLogLevelInfo, kCategory, "the maker note of %s states %zu bytes and its entries reach %llu: it keeps them all",
        path.c_str(), stated, static_cast<unsigned long long>(reach));
}

} // namespace Orvo
