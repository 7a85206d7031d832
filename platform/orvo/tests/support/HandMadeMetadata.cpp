#include "support/HandMadeMetadata.h"

#include <cstdint>
#include <string>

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
    Bytes bytes(std::size_t at, long base) const
    {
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
            putLittle(out, std::uint32_t(long(value) - base), 4);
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

} // namespace

std::vector<unsigned char> canonExif(int baseShift)
{
    Ifd makerNote;
    std::vector<std::uint16_t> settings(46);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = std::uint16_t(i % 7);
    settings[0] = std::uint16_t(2 * settings.size()); // the record's own length in bytes
    settings[23] = 24700;                              // MaxFocalLength: 247 mm
    settings[24] = 380;                                // MinFocalLength: 3.8 mm
    settings[25] = 100;                                // FocalUnits per mm
    makerNote.addShorts(0x0001, settings);
    makerNote.addShorts(0x0002, {2, 380, 617, 462}); // focal type, length, sensor size
    makerNote.addText(0x0006, "IMG:PowerShot SX60 HS JPEG");
    makerNote.addText(0x0007, "Firmware Version 1.00");
    makerNote.add(0x0010, 4, 1, {0x00, 0x00, 0x06, 0x03}); // model ID, 0x3060000

    const auto firstIfd = [](std::size_t exifAt) {
        Ifd ifd;
        ifd.addText(0x010F, "Canon");
        ifd.addText(0x0110, "Canon PowerShot SX60 HS");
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
    Bytes note = makerNote.bytes(makerNoteAt, baseShift);
    // Canon's footer: the byte order and the offset the maker note was written at.
    note.insert(note.end(), {'I', 'I', 0x2A, 0x00});
    putLittle(note, std::uint32_t(long(makerNoteAt) - baseShift), 4);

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

std::vector<unsigned char> iptcResourcesWithTimes()
{
    Bytes iptc;
    auto dataset = [&iptc](int number, const std::string& value) {
        iptc.insert(iptc.end(), {0x1C, 0x02, static_cast<unsigned char>(number)});
        putBig(iptc, std::uint32_t(value.size()), 2);
        iptc.insert(iptc.end(), value.begin(), value.end());
    };
    iptc.insert(iptc.end(), {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04}); // record version 4
    dataset(30, "20210714");     // ReleaseDate
    dataset(35, "091011+0200");  // ReleaseTime, with its zone
    dataset(55, "20210714");     // DateCreated
    dataset(60, "101112");       // TimeCreated, local time
    dataset(62, "20210714");     // DigitalCreationDate
    dataset(63, "131415");       // DigitalCreationTime, local time
    dataset(25, "church");       // Keywords
    Bytes resources = {'8', 'B', 'I', 'M'};
    putBig(resources, 0x0404, 2);
    resources.insert(resources.end(), {0, 0}); // empty name
    putBig(resources, std::uint32_t(iptc.size()), 4);
    resources.insert(resources.end(), iptc.begin(), iptc.end());
    if (iptc.size() & 1)
        resources.push_back(0);
    return resources;
}

} // namespace OrvoTest
