#include "support/HandMadeMetadata.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace OrvoTest {

namespace {

using Bytes = std::vector<unsigned char>;

void putLittle(Bytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putBig(Bytes& bytes, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An IFD at `at` in the file: its entries, whose values too long for an entry follow the IFD
// (on word boundaries) and are located by offsets counted from `base`.
class Ifd {
public:
    void add(std::uint16_t tag, std::uint16_t type, std::uint32_t count, Bytes value)
    {
        m_entries.push_back({tag, type, count, std::move(value)});
    }
    void setValue(std::uint16_t tag, Bytes value)
    {
        for (Entry& entry : m_entries) {
            if (entry.tag == tag)
                entry.value = std::move(value);
        }
    }
    void addText(std::uint16_t tag, const std::string& text)
    {
        add(tag, 2, std::uint32_t(text.size() + 1), Bytes(text.c_str(), text.c_str() + text.size() + 1));
    }
    void addShorts(std::uint16_t tag, const std::vector<std::uint16_t>& values)
    {
        Bytes bytes;
        for (std::uint16_t value : values)
            putLittle(bytes, value, 2);
        add(tag, 3, std::uint32_t(values.size()), bytes);
    }
    // Where the IFD's values end, for an IFD written at `at`.
    std::size_t end(std::size_t at) const
    {
        std::size_t next = at + 2 + 12 * m_entries.size() + 4;
        for (const Entry& entry : m_entries) {
            if (entry.value.size() > 4)
                next += entry.value.size() + (entry.value.size() & 1);
        }
        return next;
    }
    // With a `skew`, each value's offset misses its value by `skew` bytes more than the one before.
    Bytes bytes(std::size_t at, long base, long skew = 0) const
    {
        long outOfLine = 0;
        Bytes out;
        putLittle(out, std::uint32_t(m_entries.size()), 2);
        std::size_t value = at + 2 + 12 * m_entries.size() + 4;
        Bytes values;
        for (const Entry& entry : m_entries) {
            putLittle(out, entry.tag, 2);
            putLittle(out, entry.type, 2);
            putLittle(out, entry.count, 4);
            if (entry.value.size() <= 4) {
                Bytes inlineValue = entry.value;
                inlineValue.resize(4, 0);
                out.insert(out.end(), inlineValue.begin(), inlineValue.end());
                continue;
            }
            putLittle(out, std::uint32_t(long(value) - base + skew * outOfLine++), 4);
            values.insert(values.end(), entry.value.begin(), entry.value.end());
            if (entry.value.size() & 1)
                values.push_back(0);
            value += entry.value.size() + (entry.value.size() & 1);
        }
        putLittle(out, 0, 4); // no next IFD
        out.insert(out.end(), values.begin(), values.end());
        return out;
    }

private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        Bytes value;
    };
    std::vector<Entry> m_entries;
};

Bytes rational(std::uint32_t numerator, std::uint32_t denominator)
{
    Bytes bytes;
    putLittle(bytes, numerator, 4);
    putLittle(bytes, denominator, 4);
    return bytes;
}

// The IPTC image resource: the record version, then the datasets of record 2 by number and value.
Bytes iptcResource(const std::vector<std::pair<int, std::string>>& datasets)
{
    Bytes iptc = {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04}; // record version 4
    for (const auto& [number, value] : datasets) {
        iptc.insert(iptc.end(), {0x1C, 0x02, static_cast<unsigned char>(number)});
        putBig(iptc, std::uint32_t(value.size()), 2);
        iptc.insert(iptc.end(), value.begin(), value.end());
    }
    Bytes resource = {'8', 'B', 'I', 'M'};
    putBig(resource, 0x0404, 2);
    resource.insert(resource.end(), {0, 0}); // empty name
    putBig(resource, std::uint32_t(iptc.size()), 4);
    resource.insert(resource.end(), iptc.begin(), iptc.end());
    if (iptc.size() & 1)
        resource.push_back(0);
    return resource;
}

} // namespace

std::vector<unsigned char> canonExif(const CanonNote& kind)
{
    const bool compact = kind.camera == CanonCamera::Ixus40;
    Ifd makerNote;
    std::vector<std::uint16_t> settings(compact ? 42 : 46);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = std::uint16_t(i % 7);
    settings[0] = std::uint16_t(2 * settings.size()); // the record's own length in bytes
    settings[23] = compact ? 17400 : 24700;           // MaxFocalLength: 17.4 or 247 mm
    settings[24] = compact ? 5800 : 380;              // MinFocalLength: 5.8 or 3.8 mm
    settings[25] = compact ? 1000 : 100;              // FocalUnits per mm
    makerNote.addShorts(0x0001, settings);
    makerNote.addShorts(0x0002, {2, std::uint16_t(compact ? 5800 : 380), 617, 462}); // focal type, length, sensor
    makerNote.addText(0x0006, compact ? "IMG:DIGITAL IXUS 40 JPEG" : "IMG:PowerShot SX60 HS JPEG");
    makerNote.addText(0x0007, "Firmware Version 1.00");
    if (compact) {
        makerNote.add(0x0008, 4, 1, {0x2A, 0x0F, 0x10, 0x00}); // file number 100-3882
        makerNote.addText(0x0009, std::string("Owner") + std::string(26, ' '));
    } else {
        makerNote.add(0x0010, 4, 1, {0x00, 0x00, 0x06, 0x03}); // model ID, 0x3060000
    }
    const std::string model = compact ? "Canon DIGITAL IXUS 40" : "Canon PowerShot SX60 HS";

    const auto firstIfd = [&model](std::size_t exifAt) {
        Ifd ifd;
        ifd.addText(0x010F, "Canon");
        ifd.addText(0x0110, model);
        Bytes pointer;
        putLittle(pointer, std::uint32_t(exifAt), 4);
        ifd.add(0x8769, 4, 1, pointer);
        return ifd;
    };
    // The maker note is the EXIF IFD's last value.
    const auto exifIfd = [](const Bytes& note) {
        Ifd ifd;
        ifd.add(0x9000, 7, 4, {'0', '2', '3', '0'});
        ifd.add(0x920A, 5, 1, rational(38, 10));
        ifd.add(0x927C, 7, std::uint32_t(note.size()), note);
        return ifd;
    };
    const std::size_t firstAt = 8;
    const std::size_t exifAt = firstIfd(0).end(firstAt);
    const Bytes room(5); // a value of odd size: it ends with its padding byte
    const std::size_t makerNoteAt = exifIfd(room).end(exifAt) - room.size() - 1;
    Bytes note = makerNote.bytes(makerNoteAt, kind.baseShift, kind.valuesScattered ? 4000 : 0);
    if (!compact) {
        // Canon's footer: the byte order and the offset the maker note was written at.
        note.insert(note.end(), {'I', 'I', 0x2A, 0x00});
        putLittle(note, std::uint32_t(long(makerNoteAt) - kind.baseShift), 4);
    }

    Bytes exif = {'I', 'I', 0x2A, 0x00};
    putLittle(exif, std::uint32_t(firstAt), 4);
    const Bytes firstBytes = firstIfd(exifAt).bytes(firstAt, 0);
    exif.insert(exif.end(), firstBytes.begin(), firstBytes.end());
    const Bytes exifBytes = exifIfd(note).bytes(exifAt, 0);
    exif.insert(exif.end(), exifBytes.begin(), exifBytes.end());
    // Other bytes of the file after the maker note: where offsets that miss their values lead.
    for (int i = 0; i < 256; ++i)
        exif.push_back(static_cast<unsigned char>(i * 37 + 11));
    return exif;
}

std::vector<unsigned char> nikonExif()
{
    Ifd makerNote;
    makerNote.add(0x0001, 7, 4, {'0', '2', '1', '0'}); // maker note version
    makerNote.addShorts(0x0002, {0, 200});              // ISO
    makerNote.addText(0x0004, "FINE   ");               // quality
    makerNote.addText(0x0005, "AUTO        ");          // white balance
    makerNote.add(0x0083, 1, 1, {6});                   // lens type
    Bytes lens;
    for (const auto& [numerator, denominator] : {std::pair(24, 1), std::pair(70, 1), std::pair(28, 10), std::pair(28, 10)}) {
        const Bytes part = rational(std::uint32_t(numerator), std::uint32_t(denominator));
        lens.insert(lens.end(), part.begin(), part.end());
    }
    makerNote.add(0x0084, 5, 4, lens);
    // The scan directory: film type and bit depth. It follows the maker note's own values.
    Ifd scan;
    scan.addText(0x0002, "Negative (Color)");
    scan.addShorts(0x0041, {14});
    makerNote.add(0x0E10, 4, 1, {0, 0, 0, 0});
    const std::size_t scanAt = makerNote.end(8);
    Bytes scanPointer;
    putLittle(scanPointer, std::uint32_t(scanAt), 4);
    makerNote.setValue(0x0E10, scanPointer);
    // Nikon's third kind: a header, then a TIFF structure of its own, whose offsets count from it.
    Bytes note = {'N', 'i', 'k', 'o', 'n', 0, 0x02, 0x10, 0x00, 0x00, 'I', 'I', 0x2A, 0x00};
    putLittle(note, 8, 4);
    const Bytes directory = makerNote.bytes(8, 0);
    note.insert(note.end(), directory.begin(), directory.end());
    const Bytes scanDirectory = scan.bytes(scanAt, 0);
    note.insert(note.end(), scanDirectory.begin(), scanDirectory.end());

    const auto firstIfd = [](std::size_t exifAt) {
        Ifd ifd;
        ifd.addText(0x010F, "NIKON CORPORATION");
        ifd.addText(0x0110, "NIKON D800");
        Bytes pointer;
        putLittle(pointer, std::uint32_t(exifAt), 4);
        ifd.add(0x8769, 4, 1, pointer);
        return ifd;
    };
    Ifd exifIfd;
    exifIfd.add(0x9000, 7, 4, {'0', '2', '3', '0'});
    exifIfd.add(0x920A, 5, 1, rational(24, 1));
    exifIfd.add(0x927C, 7, std::uint32_t(note.size()), note);
    const std::size_t firstAt = 8;
    const std::size_t exifAt = firstIfd(0).end(firstAt);
    Bytes exif = {'I', 'I', 0x2A, 0x00};
    putLittle(exif, std::uint32_t(firstAt), 4);
    const Bytes firstBytes = firstIfd(exifAt).bytes(firstAt, 0);
    exif.insert(exif.end(), firstBytes.begin(), firstBytes.end());
    const Bytes exifBytes = exifIfd.bytes(exifAt, 0);
    exif.insert(exif.end(), exifBytes.begin(), exifBytes.end());
    return exif;
}

std::vector<unsigned char> smallTiffWith(const std::vector<StatedEntry>& entries)
{
    constexpr std::uint32_t kSide = 8;
    constexpr std::uint32_t kPixelBytes = kSide * kSide * 3;
    std::vector<StatedEntry> all = {
        {256, 3, 1, kSide},       // ImageWidth
        {257, 3, 1, kSide},       // ImageLength
        {258, 3, 3, 0},           // BitsPerSample: 8 8 8, after the directory
        {259, 3, 1, 1},           // Compression: none
        {262, 3, 1, 2},           // PhotometricInterpretation: RGB
        {273, 4, 1, 0},           // StripOffsets: after the bits per sample
        {277, 3, 1, 3},           // SamplesPerPixel
        {278, 3, 1, kSide},       // RowsPerStrip
        {279, 4, 1, kPixelBytes}, // StripByteCounts
        {284, 3, 1, 1},           // PlanarConfiguration: chunky
    };
    all.insert(all.end(), entries.begin(), entries.end());
    std::stable_sort(all.begin(), all.end(), [](const StatedEntry& a, const StatedEntry& b) { return a.tag < b.tag; });
    const std::uint32_t bitsAt = std::uint32_t(8 + 2 + 12 * all.size() + 4);
    const std::uint32_t pixelsAt = bitsAt + 6;
    const std::uint32_t end = pixelsAt + kPixelBytes;
    Bytes tiff = {'I', 'I', 0x2A, 0x00};
    putLittle(tiff, 8, 4);
    putLittle(tiff, std::uint32_t(all.size()), 2);
    for (const StatedEntry& entry : all) {
        putLittle(tiff, entry.tag, 2);
        putLittle(tiff, entry.type, 2);
        putLittle(tiff, entry.count, 4);
        const std::uint32_t value = entry.tag == 258 ? bitsAt
                                    : entry.tag == 273 ? pixelsAt
                                    : entry.value == kAtTheFilesEnd ? end
                                                                    : entry.value;
        // A SHORT that fits the entry lies in its first two bytes.
        putLittle(tiff, value, entry.type == 3 && entry.count == 1 ? 2 : 4);
        if (entry.type == 3 && entry.count == 1)
            putLittle(tiff, 0, 2);
    }
    putLittle(tiff, 0, 4); // no next directory
    for (int sample = 0; sample < 3; ++sample)
        putLittle(tiff, 8, 2);
    for (std::uint32_t i = 0; i < kPixelBytes; ++i)
        tiff.push_back(static_cast<unsigned char>(i * 7));
    return tiff;
}

std::vector<unsigned char> iptcResourcesWithTimes()
{
    return iptcResource({
        {30, "20210714"},    // ReleaseDate
        {35, "091011+0200"}, // ReleaseTime, with its zone
        {55, "20210714"},    // DateCreated
        {60, "101112"},      // TimeCreated, local time
        {62, "20210714"},    // DigitalCreationDate
        {63, "131415"},      // DigitalCreationTime, local time
        {25, "church"},      // Keywords
    });
}

std::vector<unsigned char> photoshopResources(const std::vector<std::pair<int, std::string>>& datasets)
{
    Bytes resources = {'8', 'B', 'I', 'M'};
    putBig(resources, 0x03ED, 2); // resolution info: 300 dpi across and down
    resources.insert(resources.end(), {0, 0});
    putBig(resources, 16, 4);
    for (int side = 0; side < 2; ++side) {
        putBig(resources, 300 << 16, 4); // fixed point
        putBig(resources, 1, 2);         // shown in pixels per inch
        putBig(resources, 1, 2);         // sizes shown in inches
    }
    const Bytes iptc = iptcResource(datasets);
    resources.insert(resources.end(), iptc.begin(), iptc.end());
    return resources;
}

} // namespace OrvoTest
