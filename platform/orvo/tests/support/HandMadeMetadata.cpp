#include "support/HandMadeMetadata.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

void put(Bytes& bytes, std::uint32_t value, int size, bool bigEndian)
{
    if (bigEndian)
        putBig(bytes, value, size);
    else
        putLittle(bytes, value, size);
}

// An IFD at `at` in the file, in one byte order: its entries, whose values too long for an entry
// follow the IFD (on word boundaries) and are located by offsets counted from `base`.
class Ifd {
public:
    explicit Ifd(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    // `value` in the IFD's byte order.
    void add(std::uint16_t tag, std::uint16_t type, std::uint32_t count, Bytes value)
    {
        m_entries.push_back({tag, type, count, std::move(value)});
    }
    void setLongs(std::uint16_t tag, const std::vector<std::uint32_t>& values)
    {
        set(tag, std::uint32_t(values.size()), packed(values));
    }
    void setUndefined(std::uint16_t tag, const Bytes& bytes)
    {
        set(tag, std::uint32_t(bytes.size()), bytes);
    }
    void addText(std::uint16_t tag, const std::string& text)
    {
        add(tag, 2, std::uint32_t(text.size() + 1), Bytes(text.c_str(), text.c_str() + text.size() + 1));
    }
    // A text in a field of `size` bytes, padded with zeros, as cameras write their fixed fields.
    void addText(std::uint16_t tag, const std::string& text, std::size_t size)
    {
        Bytes bytes(text.begin(), text.end());
        bytes.resize(size, 0);
        add(tag, 2, std::uint32_t(size), bytes);
    }
    void addShorts(std::uint16_t tag, const std::vector<std::uint16_t>& values)
    {
        add(tag, 3, std::uint32_t(values.size()), packed(values));
    }
    void addLongs(std::uint16_t tag, const std::vector<std::uint32_t>& values)
    {
        add(tag, 4, std::uint32_t(values.size()), packed(values));
    }
    void addRationals(std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values)
    {
        Bytes bytes;
        for (const auto& [numerator, denominator] : values) {
            put(bytes, numerator, 4, m_bigEndian);
            put(bytes, denominator, 4, m_bigEndian);
        }
        add(tag, 5, std::uint32_t(values.size()), bytes);
    }
    // Puts the entries in tag order, as an IFD keeps them.
    void sortByTag()
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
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
        put(out, std::uint32_t(m_entries.size()), 2, m_bigEndian);
        std::size_t value = at + 2 + 12 * m_entries.size() + 4;
        Bytes values;
        for (const Entry& entry : m_entries) {
            put(out, entry.tag, 2, m_bigEndian);
            put(out, entry.type, 2, m_bigEndian);
            put(out, entry.count, 4, m_bigEndian);
            if (entry.value.size() <= 4) {
                Bytes inlineValue = entry.value;
                inlineValue.resize(4, 0);
                out.insert(out.end(), inlineValue.begin(), inlineValue.end());
                continue;
            }
            put(out, std::uint32_t(long(value) - base + skew * outOfLine++), 4, m_bigEndian);
            values.insert(values.end(), entry.value.begin(), entry.value.end());
            if (entry.value.size() & 1)
                values.push_back(0);
            value += entry.value.size() + (entry.value.size() & 1);
        }
        put(out, 0, 4, m_bigEndian); // no next IFD
        out.insert(out.end(), values.begin(), values.end());
        return out;
    }

private:
    // `values` in the IFD's byte order, each in as many bytes as its type has.
    template <class Number>
    Bytes packed(const std::vector<Number>& values) const
    {
        Bytes bytes;
        for (Number value : values)
            put(bytes, value, int(sizeof(Number)), m_bigEndian);
        return bytes;
    }

    void set(std::uint16_t tag, std::uint32_t count, const Bytes& value)
    {
        for (Entry& entry : m_entries) {
            if (entry.tag == tag) {
                entry.count = count;
                entry.value = value;
            }
        }
    }

    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        Bytes value;
    };
    bool m_bigEndian;
    std::vector<Entry> m_entries;
};

// The header of a TIFF structure whose first IFD follows it.
Bytes tiffHeader(bool bigEndian)
{
    Bytes header = bigEndian ? Bytes{'M', 'M', 0x00, 0x2A} : Bytes{'I', 'I', 0x2A, 0x00};
    put(header, 8, 4, bigEndian);
    return header;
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

namespace {

void append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The first directory of a camera's EXIF data: its make, its model and where its EXIF directory lies.
Ifd cameraFirstIfd(const std::string& make, const std::string& model, std::size_t exifAt, bool bigEndian = false)
{
    Ifd ifd(bigEndian);
    ifd.addText(0x010F, make);
    ifd.addText(0x0110, model);
    ifd.addLongs(0x8769, {std::uint32_t(exifAt)});
    return ifd;
}

// The EXIF data of a `make` `model` picture taken at `focalLength` (a rational) whose maker note,
// the EXIF IFD's last value, is what `noteAt` makes for the offset it lies at.
Bytes exifAroundNote(const std::string& make, const std::string& model,
                     std::pair<std::uint32_t, std::uint32_t> focalLength, bool bigEndian,
                     const std::function<Bytes(std::size_t)>& noteAt)
{
    const auto firstIfd = [&make, &model, bigEndian](std::size_t exifAt) {
        return cameraFirstIfd(make, model, exifAt, bigEndian);
    };
    const auto exifIfd = [focalLength, bigEndian](const Bytes& note) {
        Ifd ifd(bigEndian);
        ifd.add(0x9000, 7, 4, {'0', '2', '3', '0'});
        ifd.addRationals(0x920A, {focalLength});
        ifd.add(0x927C, 7, std::uint32_t(note.size()), note);
        return ifd;
    };
    const std::size_t firstAt = 8;
    const std::size_t exifAt = firstIfd(0).end(firstAt);
    const Bytes room(5); // a value of odd size: it ends with its padding byte
    const std::size_t makerNoteAt = exifIfd(room).end(exifAt) - room.size() - 1;
    Bytes exif = tiffHeader(bigEndian);
    append(exif, firstIfd(exifAt).bytes(firstAt, 0));
    append(exif, exifIfd(noteAt(makerNoteAt)).bytes(exifAt, 0));
    return exif;
}

} // namespace

namespace {

// A compact's maker note of 17 entries and 1,176 bytes, as an IXUS 40 writes it: settings, focal
// length, flash and shot records, image type, firmware, file number, owner, serial number,
// camera information (the rest of the 1,176 bytes), model ID, focus, thumbnail area, colour
// settings and more.
Ifd compactCanonNote(const std::vector<std::uint16_t>& settings)
{
    constexpr std::size_t kNoteBytes = 1176;
    Ifd note; // little-endian: the camera's own order
    note.addShorts(0x0000, {0, 0, 0, 0, 0, 0});
    note.addShorts(0x0001, settings);
    note.addShorts(0x0002, {2, 5800, 617, 462}); // focal type, length, sensor
    note.addShorts(0x0003, {0, 0, 0, 0});
    std::vector<std::uint16_t> shot(34);
    for (std::size_t i = 0; i < shot.size(); ++i)
        shot[i] = std::uint16_t(i % 5);
    shot[0] = std::uint16_t(2 * shot.size()); // the record's own length in bytes
    note.addShorts(0x0004, shot);
    note.addText(0x0006, "IMG:DIGITAL IXUS 40 JPEG", 32);
    note.addText(0x0007, "Firmware Version 1.00", 24);
    note.addLongs(0x0008, {1003882}); // file number 100-3882
    note.addText(0x0009, "Owner", 32);
    note.addLongs(0x000C, {0x0B2C1D3E}); // serial number
    note.addLongs(0x000D, {});           // camera information: sized below
    note.addLongs(0x0010, {0x01380000}); // model ID
    note.addShorts(0x0012, {9, 9, 1600, 1200, 1600, 1200, 91, 91, 0, 0, 0, 0, 0});
    note.addShorts(0x0013, {0, 159, 7, 112});
    note.addShorts(0x001C, {0});
    note.addShorts(0x001D, {16, 0, 0, 0, 0, 0, 0, 0});
    note.addLongs(0x001E, {0x01000000}); // firmware revision
    std::vector<std::uint32_t> cameraInfo((kNoteBytes - note.end(0)) / 4);
    for (std::size_t i = 0; i < cameraInfo.size(); ++i)
        cameraInfo[i] = std::uint32_t(i * 2654435761u);
    note.setLongs(0x000D, cameraInfo);
    return note;
}

} // namespace

std::vector<unsigned char> canonExif(const CanonNote& kind)
{
    const bool compact = kind.camera == CanonCamera::Ixus40;
    std::vector<std::uint16_t> settings(compact ? 42 : 46);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = std::uint16_t(i % 7);
    settings[0] = std::uint16_t(2 * settings.size()); // the record's own length in bytes
    settings[23] = compact ? 17400 : 24700;           // MaxFocalLength: 17.4 or 247 mm
    settings[24] = compact ? 5800 : 380;              // MinFocalLength: 5.8 or 3.8 mm
    settings[25] = compact ? 1000 : 100;              // FocalUnits per mm
    Ifd makerNote = compact ? compactCanonNote(settings) : Ifd();
    if (!compact) {
        makerNote.addShorts(0x0001, settings);
        makerNote.addShorts(0x0002, {2, 380, 617, 462}); // focal type, length, sensor
        makerNote.addText(0x0006, "IMG:PowerShot SX60 HS JPEG");
        makerNote.addText(0x0007, "Firmware Version 1.00");
        makerNote.addLongs(0x0010, {0x03060000}); // model ID
    }
    const std::string model = compact ? "Canon DIGITAL IXUS 40" : "Canon PowerShot SX60 HS";
    const auto noteAt = [&](std::size_t makerNoteAt) {
        Bytes note = makerNote.bytes(makerNoteAt, kind.baseShift, kind.valuesScattered ? 4000 : 0);
        if (!compact) {
            // Canon's footer: the byte order and the offset the maker note was written at.
            note.insert(note.end(), {'I', 'I', 0x2A, 0x00});
            putLittle(note, std::uint32_t(long(makerNoteAt) - kind.baseShift), 4);
        }
        return note;
    };
    Bytes exif = exifAroundNote("Canon", model, {38, 10}, kind.exifBigEndian, noteAt);
    // Other bytes of the file after the maker note: where offsets that miss their values lead.
    for (int i = 0; i < 256; ++i)
        exif.push_back(static_cast<unsigned char>(i * 37 + 11));
    return exif;
}

namespace {

// Where the parts of Nikon EXIF data lie (offsets from their TIFF header), with their bytes.
struct NikonExifLayout {
    Bytes bytes;
    std::size_t noteAt = 0;     // the maker note's first byte
    std::size_t commentEnd = 0; // the byte past the user comment's value
    std::size_t pixelsAt = 0;   // the first byte of the pixels, in a TIFF file
};

// The EXIF data of a Nikon picture with `note` as its maker note, which states `statedBytes`
// (all of them when 0): the EXIF IFD's values follow the note's bytes, the user comment (of
// `commentBytes`; none when 0) last, as the camera leaves it. As a TIFF file, its first IFD also describes
// 8 x 8 RGB pixels, which end the file.
NikonExifLayout nikonExifAround(const std::string& model, const Bytes& note, std::size_t statedBytes,
                                bool asTiffFile = false, std::size_t commentBytes = 44)
{
    constexpr std::uint16_t kSide = 8;
    constexpr std::uint32_t kPixelBytes = kSide * kSide * 3;
    const auto firstIfd = [&model, asTiffFile](std::size_t exifAt, std::size_t pixelsAt) {
        Ifd ifd;
        if (asTiffFile) {
            ifd.addShorts(256, {kSide});
            ifd.addShorts(257, {kSide});
            ifd.addShorts(258, {8, 8, 8});
            ifd.addShorts(259, {1}); // no compression
            ifd.addShorts(262, {2}); // RGB
        }
        ifd.addText(0x010F, "NIKON CORPORATION");
        ifd.addText(0x0110, model);
        if (asTiffFile) {
            ifd.addLongs(273, {std::uint32_t(pixelsAt)});
            ifd.addShorts(277, {3});
            ifd.addShorts(278, {kSide});
            ifd.addLongs(279, {kPixelBytes});
        }
        ifd.addLongs(0x8769, {std::uint32_t(exifAt)});
        return ifd;
    };
    Ifd exifIfd;
    exifIfd.add(0x9000, 7, 4, {'0', '2', '3', '0'});
    exifIfd.addRationals(0x920A, {{24, 1}});
    exifIfd.add(0x927C, 7, std::uint32_t(statedBytes ? statedBytes : note.size()), note);
    Bytes comment = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
    comment.resize(commentBytes, ' ');
    if (commentBytes > 0)
        exifIfd.add(0x9286, 7, std::uint32_t(comment.size()), comment);
    const std::size_t firstAt = 8;
    const std::size_t exifAt = firstIfd(0, 0).end(firstAt);
    NikonExifLayout layout;
    layout.pixelsAt = exifIfd.end(exifAt);
    // The values follow the EXIF IFD in its entries' order, each on a word boundary: the note, then
    // the comment, last.
    layout.commentEnd = layout.pixelsAt - (commentBytes & 1);
    layout.noteAt = layout.commentEnd - commentBytes - note.size() - (note.size() & 1);
    layout.bytes = tiffHeader(false);
    const Bytes firstBytes = firstIfd(exifAt, layout.pixelsAt).bytes(firstAt, 0);
    layout.bytes.insert(layout.bytes.end(), firstBytes.begin(), firstBytes.end());
    const Bytes exifBytes = exifIfd.bytes(exifAt, 0);
    layout.bytes.insert(layout.bytes.end(), exifBytes.begin(), exifBytes.end());
    if (asTiffFile) {
        for (std::uint32_t i = 0; i < kPixelBytes; ++i)
            layout.bytes.push_back(static_cast<unsigned char>(i * 7));
    }
    return layout;
}

// Nikon's third kind of maker note: "Nikon", its version, then a TIFF structure of its own, whose
// offsets count from its header.
Bytes nikonNote(const Bytes& version, const Ifd& directory,
                const std::vector<std::pair<std::size_t, Ifd>>& subDirectories)
{
    Bytes note = {'N', 'i', 'k', 'o', 'n', 0};
    for (const unsigned char byte : version)
        note.push_back(byte);
    const Bytes header = tiffHeader(false);
    note.insert(note.end(), header.begin(), header.end());
    const Bytes entries = directory.bytes(8, 0);
    note.insert(note.end(), entries.begin(), entries.end());
    for (const auto& [at, subDirectory] : subDirectories) {
        note.resize(10 + at, 0);
        const Bytes bytes = subDirectory.bytes(at, 0);
        note.insert(note.end(), bytes.begin(), bytes.end());
    }
    return note;
}

} // namespace

std::vector<unsigned char> nikonExif()
{
    Ifd makerNote;
    makerNote.add(0x0001, 7, 4, {'0', '2', '1', '0'}); // maker note version
    makerNote.addShorts(0x0002, {0, 200});              // ISO
    makerNote.addText(0x0004, "FINE   ");               // quality
    makerNote.addText(0x0005, "AUTO        ");          // white balance
    makerNote.add(0x0083, 1, 1, {6});                   // lens type
    makerNote.addRationals(0x0084, {{24, 1}, {70, 1}, {28, 10}, {28, 10}});
    // The scan directory: film type and bit depth. It follows the maker note's own values.
    Ifd scan;
    scan.addText(0x0002, "Negative (Color)");
    scan.addShorts(0x0041, {14});
    makerNote.addLongs(0x0E10, {0});
    const std::size_t scanAt = makerNote.end(8);
    makerNote.setLongs(0x0E10, {std::uint32_t(scanAt)});
    return nikonExifAround("NIKON D800", nikonNote({0x02, 0x10, 0x00, 0x00}, makerNote, {{scanAt, scan}}), 0).bytes;
}

std::vector<unsigned char> nikonCompactExif(bool asTiffFile)
{
    constexpr std::size_t kStatedBytes = 3298;
    Ifd makerNote;
    makerNote.add(0x0001, 7, 4, {'0', '2', '0', '0'}); // maker note version
    makerNote.addShorts(0x0002, {0, 64});               // ISO
    makerNote.addText(0x0004, "NORMAL", 8);             // quality
    makerNote.addText(0x0005, "AUTO", 12);              // white balance
    makerNote.addText(0x0006, "AUTO", 8);               // sharpening
    makerNote.addText(0x0007, "AF-S  ", 8);             // focus mode
    makerNote.addText(0x0008, "", 8);                   // flash setting
    makerNote.addShorts(0x000F, {1});                   // ISO selection: auto
    makerNote.add(0x0010, 7, 0, {});                    // data dump: sized below
    makerNote.addLongs(0x0E10, {0});                    // scan directory: placed below
    makerNote.addShorts(0x0E22, {0, 0, 0, 0});          // bit depth
    // The bit depth's value comes last; the data dump before it fills the note so that the bit
    // depth ends 4 bytes past the 3,298 bytes the note states (offsets count from the note's TIFF
    // header, 10 bytes into it).
    const std::size_t bitDepthEnd = kStatedBytes + 4 - 10;
    Bytes dump(bitDepthEnd - makerNote.end(8));
    for (std::size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<unsigned char>(i * 13 + 5);
    makerNote.setUndefined(0x0010, dump);
    // The scan directory lies right after the bit depth's value, past the stated bytes too.
    const std::size_t scanAt = makerNote.end(8);
    makerNote.setLongs(0x0E10, {std::uint32_t(scanAt)});
    Ifd scan;
    scan.addShorts(0x0041, {8}); // bit depth
    scan.addShorts(0x0047, {0}); // digital ICE
    return nikonExifAround("COOLPIX P7000", nikonNote({0x02, 0x00, 0x00, 0x00}, makerNote, {{scanAt, scan}}),
                           kStatedBytes, asTiffFile)
        .bytes;
}

std::vector<unsigned char> nikonExifReaching(NikonDumpReach reach, bool asTiffFile)
{
    constexpr std::size_t kDumpHeld = 64;
    constexpr std::size_t kFarPastTheNote = 65533;
    // The note with its data dump stating `dumpCount` bytes; its value is the note's last bytes.
    const auto note = [](std::uint32_t dumpCount) {
        Ifd makerNote;
        makerNote.add(0x0001, 7, 4, {'0', '2', '0', '0'}); // maker note version
        makerNote.addShorts(0x0002, {0, 64});               // ISO
        makerNote.addText(0x0004, "NORMAL", 8);             // quality
        makerNote.addText(0x0005, "AUTO", 12);              // white balance
        Bytes dump(kDumpHeld);
        for (std::size_t i = 0; i < dump.size(); ++i)
            dump[i] = static_cast<unsigned char>(i * 13 + 5);
        makerNote.add(0x0010, 7, dumpCount, dump);
        return nikonNote({0x02, 0x00, 0x00, 0x00}, makerNote, {});
    };
    const std::size_t stated = note(0).size();
    // Bytes no directory leads to, right after the note.
    const std::size_t unowned = reach == NikonDumpReach::FarPastTheNote ? kFarPastTheNote : 0;
    const bool pastTheEnd = reach == NikonDumpReach::PastTheFilesEnd;
    const std::size_t commentBytes = reach == NikonDumpReach::OverTheUserComment ? 33000 : 0;
    const auto exif = [&](std::uint32_t dumpCount) {
        Bytes bytes = note(dumpCount);
        bytes.resize(stated + unowned, 0);
        NikonExifLayout layout = nikonExifAround("COOLPIX P7000", bytes, stated, asTiffFile, commentBytes);
        if (pastTheEnd) // bytes no directory leads to end the file, as a camera pads its EXIF data
            layout.bytes.resize(layout.bytes.size() + 100, 0);
        return layout;
    };
    const NikonExifLayout layout = exif(0);
    std::size_t end = 0;
    switch (reach) {
    case NikonDumpReach::OverTheUserComment:
        end = layout.commentEnd;
        break;
    case NikonDumpReach::IntoThePixels:
        end = layout.pixelsAt + 96;
        break;
    case NikonDumpReach::PastTheFilesEnd:
        end = layout.bytes.size() + 100;
        break;
    case NikonDumpReach::FarPastTheNote:
        end = layout.noteAt + stated + kFarPastTheNote;
        break;
    }
    return exif(std::uint32_t(end - (layout.noteAt + stated - kDumpHeld))).bytes;
}

std::vector<unsigned char> panasonicExif()
{
    // The entries of one short value, as a DMC-FZ200 writes them: the contrast mode (0x002c) among them.
    static const std::uint16_t kShortTags[] = {
        0x0001, 0x0003, 0x0007, 0x001a, 0x001c, 0x001f, 0x0020, 0x0023, 0x0024, 0x0027, 0x0028, 0x002a, 0x002c,
        0x002d, 0x002e, 0x0030, 0x0031, 0x0032, 0x0034, 0x0035, 0x0036, 0x0038, 0x0039, 0x003a, 0x003b, 0x003c,
        0x003d, 0x003e, 0x003f, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049,
        0x005d, 0x0062, 0x0076, 0x0077, 0x0079, 0x007c, 0x0086, 0x0089, 0x008a, 0x008b, 0x008c, 0x008d, 0x008e,
        0x0090, 0x0091, 0x0094, 0x009e, 0x009f, 0x00ab, 0x00ac, 0x00b3, 0x00b4, 0x00b9, 0x00bc, 0x00bd, 0x00be,
        0x00c1, 0x00c4, 0x00c5, 0x00ca, 0x00d2, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005,
    };
    const auto note = [](std::size_t at) {
        const Bytes header = {'P', 'a', 'n', 'a', 's', 'o', 'n', 'i', 'c', 0, 0, 0};
        Ifd ifd; // little-endian, as the EXIF data; offsets count from their start
        ifd.add(0x0002, 7, 4, {0, 1, 0, 2});                     // firmware version
        ifd.add(0x0025, 7, 16, Bytes(16, '0'));                  // internal serial number
        ifd.add(0x0026, 7, 4, {'0', '2', '7', '0'});             // Panasonic's EXIF version
        ifd.addLongs(0x0029, {3600});                            // time since power on
        ifd.addLongs(0x002b, {0});                               // sequence number
        ifd.addText(0x0051, "LEICA DC VARIO-ELMARIT 4.5-108.0"); // lens type
        for (const std::uint16_t tag : kShortTags)
            ifd.addShorts(tag, {std::uint16_t(tag % 7 + 1)});
        ifd.sortByTag();
        Bytes bytes = header;
        append(bytes, ifd.bytes(at + header.size(), 0));
        return bytes;
    };
    return exifAroundNote("Panasonic", "DMC-FZ200", {45, 10}, false, note);
}

std::vector<unsigned char> casioExif(const std::vector<unsigned char>& preview)
{
    const auto note = [&preview](std::size_t at) {
        const Bytes header = {'Q', 'V', 'C', 0, 0, 0};
        Ifd ifd(true);
        ifd.addLongs(0x0003, {std::uint32_t(preview.size())});      // preview length
        ifd.addLongs(0x0004, {0});                                  // preview start: placed below
        ifd.addShorts(0x0008, {2});                                 // quality
        ifd.addShorts(0x0009, {5});                                 // image size
        ifd.addShorts(0x000d, {0});                                 // focus mode
        ifd.addShorts(0x0014, {3});                                 // ISO
        ifd.addShorts(0x0019, {0});                                 // white balance
        ifd.addRationals(0x001d, {{79, 10}});                       // focal length
        ifd.add(0x2000, 7, std::uint32_t(preview.size()), preview); // the preview, the last value
        ifd.addShorts(0x3000, {2});                                 // record mode
        const std::size_t ifdAt = at + header.size();
        const std::size_t previewAt = ifd.end(ifdAt) - preview.size() - (preview.size() & 1);
        ifd.setLongs(0x0004, {std::uint32_t(previewAt)});
        Bytes bytes = header;
        append(bytes, ifd.bytes(ifdAt, 0));
        return bytes;
    };
    return exifAroundNote("CASIO COMPUTER CO.,LTD.", "EX-Z750", {79, 10}, true, note);
}

std::vector<unsigned char> adobeRgbCameraExif()
{
    const auto firstIfd = [](std::size_t exifAt) { return cameraFirstIfd("NIKON CORPORATION", "NIKON D800", exifAt); };
    const auto exifIfd = [](std::size_t interoperabilityAt) {
        Ifd ifd;
        ifd.add(0x9000, 7, 4, {'0', '2', '3', '0'});
        ifd.addShorts(0xA001, {0xFFFF}); // colour space: uncalibrated
        ifd.addLongs(0xA005, {std::uint32_t(interoperabilityAt)});
        return ifd;
    };
    Ifd interoperability;
    interoperability.addText(0x0001, "R03");
    interoperability.add(0x0002, 7, 4, {'0', '1', '0', '0'});
    const std::size_t firstAt = 8;
    const std::size_t exifAt = firstIfd(0).end(firstAt);
    const std::size_t interoperabilityAt = exifIfd(0).end(exifAt);
    Bytes exif = tiffHeader(false);
    append(exif, firstIfd(exifAt).bytes(firstAt, 0));
    append(exif, exifIfd(interoperabilityAt).bytes(exifAt, 0));
    append(exif, interoperability.bytes(interoperabilityAt, 0));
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

std::vector<unsigned char> smallTiffWithOverlappingSubImages()
{
    constexpr std::uint32_t kGridEntries = 16384;
    // Where the offsets of the sub-image directories lie: 256 in the upper half of each entry's
    // value offset, so that its last two bytes state 256 entries for the directory after it.
    constexpr std::uint32_t kOffsetsAt = 0x01000000;
    constexpr std::uint32_t kLeadsTo = 9; // sub-image directories per entry
    Bytes tiff = smallTiffWith({{330, 4, kLeadsTo, kOffsetsAt}});
    const std::uint32_t gridAt = std::uint32_t(tiff.size());
    // Directory i lies at gridAt + 12 i: its entry count is the end of entry i - 1, its entries are
    // entries i to i + 255 of the grid. Entry j leads to the 9 directories j to j + 8.
    putLittle(tiff, 256, 2);
    for (std::uint32_t j = 0; j < kGridEntries; ++j) {
        putLittle(tiff, 330, 2);
        putLittle(tiff, 4, 2);
        putLittle(tiff, kLeadsTo, 4);
        putLittle(tiff, kOffsetsAt + 4 * j, 4);
    }
    tiff.resize(kOffsetsAt, 0);
    for (std::uint32_t i = 0; i < kGridEntries + kLeadsTo - 1; ++i)
        putLittle(tiff, gridAt + 12 * i, 4);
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
