#include "metadata/MakerNotePlacement.h"

#include "Orvo/Logging.h"
#include "metadata/MetadataReader.h"
#include "metadata/TiffNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvo {

namespace {

using Bytes = std::vector<Exiv2::byte>;

constexpr const char* kCategory = "Metadata";
constexpr std::size_t kFooterSize = 8;

// An entry of the maker note whose value is too long for the entry: it lies where the entry's
// offset says, counted from the start of the EXIF data.
struct OutOfLineValue {
    std::size_t entry; // its number among the entries
    std::uint64_t length;
    std::int64_t stated;
};

// A maker note as read: its bytes, where it lies in the EXIF data, its entries.
class CanonNote {
public:
    CanonNote(Bytes bytes, std::int64_t start, bool littleEndian)
        : m_bytes(std::move(bytes)), m_start(start), m_numbers(littleEndian)
    {
        if (m_bytes.size() < 2)
            return;
        m_entries = m_numbers.read(m_bytes.data(), 2);
        if (valuesStart() > m_bytes.size())
            return;
        m_readable = true;
        for (std::size_t i = 0; i < m_entries; ++i) {
            const Exiv2::byte* entry = m_bytes.data() + 2 + kTiffEntryBytes * i;
            const std::uint64_t length = tiffTypeSize(m_numbers.read(entry + 2, 2)) * m_numbers.read(entry + 4, 4);
            if (length > 4)
                m_values.push_back({i, length, std::int64_t(m_numbers.read(entry + 8, 4))});
        }
    }

    bool readable() const { return m_readable; }
    const std::vector<OutOfLineValue>& values() const { return m_values; }

    // Where in the maker note's bytes `value` lies when the offsets are `shift` bytes beyond
    // the values; -1 when that is not within its values.
    std::int64_t placeOf(const OutOfLineValue& value, std::int64_t shift) const
    {
        const std::int64_t at = value.stated - shift - m_start;
        const bool within = at >= std::int64_t(valuesStart()) && std::uint64_t(at) <= m_bytes.size() &&
                            value.length <= m_bytes.size() - std::uint64_t(at);
        return within ? at : -1;
    }

    std::size_t placedWith(std::int64_t shift) const
    {
        return std::size_t(std::count_if(m_values.begin(), m_values.end(),
                                         [&](const OutOfLineValue& value) { return placeOf(value, shift) >= 0; }));
    }

    // The shifts other readers try: none, the one Canon's footer states, and those that put the
    // first value right after the entries (with or without the 4 bytes that end a directory).
    std::vector<std::int64_t> candidateShifts() const
    {
        std::vector<std::int64_t> shifts = {0};
        if (m_bytes.size() >= valuesStart() + kFooterSize) {
            const Exiv2::byte* footer = m_bytes.data() + m_bytes.size() - kFooterSize;
            if (isTiffHeader(footer))
                shifts.push_back(std::int64_t(m_numbers.read(footer + 4, 4)) - m_start);
        }
        if (!m_values.empty()) {
            const auto first = std::min_element(
                m_values.begin(), m_values.end(),
                [](const OutOfLineValue& a, const OutOfLineValue& b) { return a.stated < b.stated; });
            for (const std::size_t end : {std::size_t(4), std::size_t(0)})
                shifts.push_back(first->stated - m_start - std::int64_t(valuesStart() + end));
        }
        return shifts;
    }

    // The maker note as it would be written at `at` in EXIF data: the entries whose values
    // `shift` finds lead to them, the others are left out.
    Bytes placedAt(std::uint64_t at, std::int64_t shift) const
    {
        Bytes placed = m_bytes;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_entries; ++i) {
            Exiv2::byte* entry = placed.data() + 2 + kTiffEntryBytes * kept;
            std::memmove(entry, m_bytes.data() + 2 + kTiffEntryBytes * i, kTiffEntryBytes);
            const auto value = std::find_if(m_values.begin(), m_values.end(),
                                            [i](const OutOfLineValue& v) { return v.entry == i; });
            if (value != m_values.end()) {
                const std::int64_t place = placeOf(*value, shift);
                if (place < 0)
                    continue;
                m_numbers.write(entry + 8, static_cast<std::uint32_t>(at + std::uint64_t(place)), 4);
            }
            ++kept;
        }
        m_numbers.write(placed.data(), static_cast<std::uint32_t>(kept), 2);
        std::fill(placed.begin() + std::ptrdiff_t(2 + kTiffEntryBytes * kept),
                  placed.begin() + std::ptrdiff_t(valuesStart()), Exiv2::byte(0));
        return placed;
    }

    const TiffNumbers& numbers() const { return m_numbers; }

private:
    std::size_t valuesStart() const { return 2 + kTiffEntryBytes * m_entries; }

    Bytes m_bytes;
    std::int64_t m_start;
    TiffNumbers m_numbers;
    std::size_t m_entries = 0;
    bool m_readable = false;
    std::vector<OutOfLineValue> m_values;
};

// EXIF data of nothing but a Canon camera's make and `note`, for the library to decode the note:
// header, first directory (make, EXIF directory), the make, the EXIF directory (the maker note),
// the maker note.
class BareCanonExif {
public:
    static constexpr std::uint32_t kFirstDirectory = kTiffHeaderBytes;
    static constexpr std::uint32_t kMake = kFirstDirectory + 2 + 2 * kTiffEntryBytes + 4;
    static constexpr std::uint32_t kExifDirectory = kMake + 6;
    static constexpr std::uint32_t kNote = kExifDirectory + 2 + kTiffEntryBytes + 4;

    static Bytes exifData(const Bytes& note, const TiffNumbers& numbers, bool littleEndian)
    {
        Bytes data(kNote);
        std::memcpy(data.data(), littleEndian ? "II\x2A\x00" : "MM\x00\x2A", 4);
        numbers.write(data.data() + 4, kFirstDirectory, 4);
        Exiv2::byte* directory = data.data() + kFirstDirectory;
        numbers.write(directory, 2, 2);
        entry(directory + 2, numbers, 0x010F, 2, 6, kMake);
        entry(directory + 2 + kTiffEntryBytes, numbers, kExifDirectoryTag, 4, 1, kExifDirectory);
        std::memcpy(data.data() + kMake, "Canon", 6);
        numbers.write(data.data() + kExifDirectory, 1, 2);
        entry(data.data() + kExifDirectory + 2, numbers, kMakerNoteTag, 7, static_cast<std::uint32_t>(note.size()), kNote);
        data.insert(data.end(), note.begin(), note.end());
        return data;
    }

private:
    static void entry(Exiv2::byte* at, const TiffNumbers& numbers, std::uint32_t tag, std::uint32_t type,
                      std::uint32_t count, std::uint32_t value)
    {
        numbers.write(at, tag, 2);
        numbers.write(at + 2, type, 2);
        numbers.write(at + 4, count, 4);
        numbers.write(at + 8, value, 4);
    }
};

// The byte order a maker note's own entry count reads in: a program that rewrote the EXIF data in
// the other byte order may have kept the maker note as the camera wrote it. The order the data
// were read in unless only the other gives a count of entries the maker note holds.
bool ownByteOrderIsLittleEndian(const Bytes& note, bool readLittleEndian)
{
    const auto holdsEntries = [&note](bool littleEndian) {
        if (note.size() < 2)
            return false;
        const std::uint32_t entries = TiffNumbers(littleEndian).read(note.data(), 2);
        return entries > 0 && 2 + kTiffEntryBytes * entries <= note.size();
    };
    return holdsEntries(readLittleEndian) || !holdsEntries(!readLittleEndian) ? readLittleEndian : !readLittleEndian;
}

bool isMakerNoteKey(const Exiv2::Exifdatum& datum)
{
    return Exiv2::ExifTags::isMakerGroup(datum.groupName()) || datum.groupName() == "MakerNote" ||
           datum.key() == "Exif.Photo.MakerNote";
}

// Puts the maker note tags decoded from `note`, with its values where `shift` finds them, in
// place of those of `exif`.
void decodeAgain(Exiv2::ExifData& exif, const CanonNote& note, std::int64_t shift, bool littleEndian)
{
    const Bytes placed = note.placedAt(BareCanonExif::kNote, shift);
    const Bytes data = BareCanonExif::exifData(placed, note.numbers(), littleEndian);
    Exiv2::ExifData decoded;
    Exiv2::ExifParser::decode(decoded, data.data(), static_cast<std::uint32_t>(data.size()));
    for (auto it = exif.begin(); it != exif.end();)
        it = isMakerNoteKey(*it) ? exif.erase(it) : std::next(it);
    for (const Exiv2::Exifdatum& datum : decoded) {
        if (isMakerNoteKey(datum))
            exif.add(datum);
    }
}

} // namespace

void placeCanonMakerNote(Exiv2::ExifData& exif, const std::string& path)
{
    const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
    const auto noteDatum = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    const auto offset = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.Offset"));
    const auto order = exif.findKey(Exiv2::ExifKey("Exif.MakerNote.ByteOrder"));
    if (make == exif.end() || make->toString().rfind("Canon", 0) != 0 || noteDatum == exif.end() ||
        offset == exif.end() || order == exif.end() || noteDatum->count() == 0)
        return;
    Bytes bytes(noteDatum->size());
    noteDatum->copy(bytes.data(), Exiv2::littleEndian); // undefined bytes: copied as they are
    const bool readLittleEndian = order->toString() == "II";
    const bool littleEndian = ownByteOrderIsLittleEndian(bytes, readLittleEndian);
    const CanonNote note(std::move(bytes), std::int64_t(offset->toLong()), littleEndian);
    const std::size_t values = note.values().size();
    if (note.readable() && note.placedWith(0) == values && littleEndian == readLittleEndian)
        return;
    std::int64_t best = 0;
    std::size_t found = 0;
    for (const std::int64_t shift : note.candidateShifts()) {
        const std::size_t placed = note.placedWith(shift);
        if (placed > found) {
            best = shift;
            found = placed;
        }
    }
    if (note.readable() && 2 * found >= values) {
        try {
            decodeAgain(exif, note, best, littleEndian);
            Log(kLogLevelInfo, kCategory,
                "the maker note of %s is read in its own byte order (%s): %zu of its %zu values lie %lld bytes from "
                "where its offsets say, and are read from there",
                path.c_str(), littleEndian ? "II" : "MM", found, values, static_cast<long long>(-best));
            return;
        } catch (const std::exception& error) {
            Log(kLogLevelWarning, kCategory, "the moved maker note of %s could not be read: %s", path.c_str(),
                error.what());
        }
    }
    Log(kLogLevelWarning, kCategory,
        "the maker note of %s was moved without its offsets and its values cannot be found; it is left out",
        path.c_str());
    dropMakerNote(exif);
}

} // namespace Orvo
