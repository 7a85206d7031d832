#include "metadata/StandAloneMakerNote.h"

#include "Orvo/Logging.h"
#include "metadata/TiffNumbers.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Orvo {

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kCategory = "Metadata";
// "Nikon", its version, then its own TIFF header, from which its offsets count.
constexpr Exiv2::byte kNikonSignature[] = {'N', 'i', 'k', 'o', 'n', 0, 0x02};
constexpr std::size_t kHeaderBytes = 10;
constexpr std::size_t kTiffHeaderBytes = 8;
// The most bytes past its stated end a maker note takes: a JPEG segment's payload, the most any
// EXIF data of a JPEG file hold.
constexpr std::size_t kLargestReachPastEnd = 65533;
// Entries of Nikon's maker note that lead to a directory: the preview's and the scan's.
constexpr std::uint32_t kPreviewDirectory = 0x0011;
constexpr std::uint32_t kScanDirectory = 0x0E10;
constexpr std::uint32_t kDirectoryType = 13;
constexpr std::size_t kMostDirectories = 16;

Bytes bytesOf(const Exiv2::Exifdatum& datum)
{
    Bytes bytes(datum.size());
    datum.copy(bytes.data(), Exiv2::littleEndian); // undefined bytes: copied as they are
    return bytes;
}

// Whether `note` is Nikon's third kind: its signature, its version, then a TIFF header.
bool standsAlone(const Bytes& note)
{
    if (note.size() < kHeaderBytes + kTiffHeaderBytes)
        return false;
    return std::memcmp(note.data(), kNikonSignature, sizeof kNikonSignature) == 0 &&
           isTiffHeader(note.data() + kHeaderBytes);
}

// How far into `note` (the maker note with what follows it) its directories and their values
// reach; no further than `note` itself.
class NoteReach {
public:
    explicit NoteReach(const Bytes& note) : m_note(note), m_numbers(note[kHeaderBytes] == 'I') {}

    std::size_t reach()
    {
        std::vector<std::uint64_t> pending = {m_numbers.read(m_note.data() + kHeaderBytes + 4, 4)};
        std::set<std::uint64_t> visited;
        while (!pending.empty() && visited.size() < kMostDirectories) {
            const std::uint64_t directory = pending.back();
            pending.pop_back();
            if (visited.insert(directory).second)
                walkDirectory(kHeaderBytes + directory, pending);
        }
        return m_reach;
    }

private:
    void reachTo(std::uint64_t end)
    {
        m_reach = std::max<std::uint64_t>(m_reach, std::min<std::uint64_t>(end, m_note.size()));
    }

    void walkDirectory(std::uint64_t at, std::vector<std::uint64_t>& pending)
    {
        if (at + 2 > m_note.size())
            return;
        const std::uint32_t entries = m_numbers.read(m_note.data() + at, 2);
        if (entries > kLargestReadDirectory)
            return;
        reachTo(at + 2 + kTiffEntryBytes * entries + 4);
        for (std::uint32_t i = 0; i < entries && at + 2 + kTiffEntryBytes * (i + 1) <= m_note.size(); ++i) {
            const unsigned char* entry = m_note.data() + at + 2 + kTiffEntryBytes * i;
            const std::uint32_t tag = m_numbers.read(entry, 2);
            const std::uint32_t type = m_numbers.read(entry + 2, 2);
            const std::uint32_t count = m_numbers.read(entry + 4, 4);
            const std::uint64_t size = tiffTypeSize(type) * count;
            if (count > kLargestReadCount || size == 0)
                continue;
            const std::uint32_t value = m_numbers.read(entry + 8, 4);
            if (size > 4)
                reachTo(kHeaderBytes + std::uint64_t(value) + size);
            const bool leadsToDirectory = tag == kPreviewDirectory || tag == kScanDirectory || type == kDirectoryType;
            if (leadsToDirectory && count == 1)
                pending.push_back(value);
        }
    }

    const Bytes& m_note;
    const TiffNumbers m_numbers;
    std::uint64_t m_reach = 0;
};

} // namespace

bool makerNoteStandsAlone(const Exiv2::ExifData& exif)
{
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    return note != exif.end() && standsAlone(bytesOf(*note));
}

void completeStandAloneMakerNote(Exiv2::ExifData& exif, const TiffStructureBytes& structure, const std::string& path)
{
    const auto offset = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.Offset"));
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    if (note == exif.end() || offset == exif.end() || offset->count() == 0)
        return;
    const Bytes read = bytesOf(*note);
    if (!standsAlone(read))
        return;
    const std::size_t stated = read.size();
    // The maker note as the file holds it, with what follows it.
    Bytes held = structure(std::uint64_t(offset->toLong()), stated + kLargestReachPastEnd + 1);
    if (held.size() < stated || !std::equal(read.begin(), read.end(), held.begin()))
        return;
    const std::size_t reach = NoteReach(held).reach();
    if (reach <= stated)
        return;
    if (reach > stated + kLargestReachPastEnd) {
        Log(kLogLevelWarning, kCategory,
            "the maker note of %s reaches more than %zu bytes past its stated end; it is kept as stated", path.c_str(),
            kLargestReachPastEnd);
        return;
    }
    held.resize(reach);
    Exiv2::DataValue value(Exiv2::undefined);
    value.read(held.data(), long(held.size()));
    note->setValue(&value);
    Log(kLogLevelInfo, kCategory, "the maker note of %s states %zu bytes and its entries reach %zu: it keeps them all",
        path.c_str(), stated, reach);
}

} // namespace Orvo
