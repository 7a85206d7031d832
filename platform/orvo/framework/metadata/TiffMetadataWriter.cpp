#include "metadata/TiffMetadataWriter.h"

#include "Orvo/Logging.h"
#include "metadata/CasioPreview.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/TiffNumbers.h"
#include "save/FileSink.h"

#include <algorithm>
#include <cstdint>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvo {

namespace {

// A private, writable view of a file: the metadata library may change the bytes it is given in
// place, and the file must not change with them.
class PrivateMapping {
public:
    explicit PrivateMapping(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        struct stat info;
        if (::fstat(descriptor, &info) == 0 && info.st_size > 0) {
            void* mapped = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, descriptor, 0);
            if (mapped != MAP_FAILED) {
                m_bytes = static_cast<Exiv2::byte*>(mapped);
                m_size = std::size_t(info.st_size);
            }
        }
        ::close(descriptor);
    }
    ~PrivateMapping()
    {
        if (m_bytes)
            ::munmap(m_bytes, m_size);
    }
    PrivateMapping(const PrivateMapping&) = delete;
    PrivateMapping& operator=(const PrivateMapping&) = delete;

    Exiv2::byte* bytes() const { return m_bytes; }
    std::size_t size() const { return m_size; }

private:
    Exiv2::byte* m_bytes = nullptr;
    std::size_t m_size = 0;
};

void addMetadata(Exiv2::Image& image, const SaveMetadata& metadata)
{
    image.readMetadata();
    Exiv2::ExifData exif = image.exifData(); // the structure the TIFF writer made
    for (const Exiv2::Exifdatum& datum : metadata.exif) {
        // A tag is known by its directory and number: the library gives two tags of one directory
        // the same name (Panasonic's contrast mode and contrast are both "Contrast").
        const auto existing = std::find_if(exif.begin(), exif.end(), [&datum](const Exiv2::Exifdatum& other) {
            return other.ifdId() == datum.ifdId() && other.tag() == datum.tag();
        });
        if (existing != exif.end())
            exif.erase(existing);
        exif.add(datum);
    }
    image.setExifData(exif);
    image.setIptcData(metadata.iptc);
    if (!metadata.xmpPacket.empty()) {
        image.setXmpPacket(metadata.xmpPacket);
        image.writeXmpFromPacket(true);
    }
    image.writeMetadata();
}

constexpr std::uint16_t kProfileTag = 34675;
constexpr std::uint16_t kUndefinedType = 7;
constexpr std::size_t kEntrySize = 12;

// Hands `file` (a classic TIFF file) to the sink with `profile` as its first directory's ICC
// profile. The directory is written again after the file with the profile's entry among its
// own, the profile follows it, and the header leads to the new directory; every other byte of
// the file stays where it was. The profile goes to the sink from its own bytes: however large it
// is, it is never copied, as the metadata library would copy it several times over.
TiffMetadataOutcome putWithProfile(const unsigned char* file, std::size_t size, const std::vector<unsigned char>& profile,
                                   FileSink& sink)
{
    const bool littleEndian = size >= 8 && file[0] == 'I' && file[1] == 'I';
    if (size < 8 || (!littleEndian && (file[0] != 'M' || file[1] != 'M')))
        return TiffMetadataOutcome::Refused;
    const TiffNumbers numbers(littleEndian);
    const std::uint32_t directory = numbers.read(file + 4, 4);
    if (std::uint64_t(directory) + 2 > size)
        return TiffMetadataOutcome::Refused;
    const std::uint32_t entries = numbers.read(file + directory, 2);
    const std::uint64_t directoryEnd = std::uint64_t(directory) + 2 + kEntrySize * entries + 4;
    if (directoryEnd > size)
        return TiffMetadataOutcome::Refused;

    const std::uint64_t newDirectory = size + (size & 1); // a directory starts on a word boundary
    const std::uint64_t profileAt = newDirectory + 2 + kEntrySize * (entries + 1) + 4;
    if (profileAt + profile.size() > UINT32_MAX) {
        Log(kLogLevelWarning, "Metadata", "the colour profile does not fit a TIFF file");
        return TiffMetadataOutcome::Refused;
    }
    unsigned char profileEntry[kEntrySize] = {};
    numbers.write(profileEntry, kProfileTag, 2);
    numbers.write(profileEntry + 2, kUndefinedType, 2);
    numbers.write(profileEntry + 4, static_cast<std::uint32_t>(profile.size()), 4);
    const bool fitsEntry = profile.size() <= 4;
    if (fitsEntry)
        std::copy(profile.begin(), profile.end(), profileEntry + 8);
    else
        numbers.write(profileEntry + 8, static_cast<std::uint32_t>(profileAt), 4);

    // The entries stay sorted by tag; a profile the directory had already is replaced.
    std::vector<unsigned char> rewritten(2);
    const unsigned char* entry = file + directory + 2;
    bool placed = false;
    for (std::uint32_t i = 0; i < entries; ++i, entry += kEntrySize) {
        const std::uint32_t tag = numbers.read(entry, 2);
        if (!placed && tag >= kProfileTag) {
            rewritten.insert(rewritten.end(), profileEntry, profileEntry + kEntrySize);
            placed = true;
        }
        if (tag != kProfileTag)
            rewritten.insert(rewritten.end(), entry, entry + kEntrySize);
    }
    if (!placed)
        rewritten.insert(rewritten.end(), profileEntry, profileEntry + kEntrySize);
    numbers.write(rewritten.data(), static_cast<std::uint32_t>((rewritten.size() - 2) / kEntrySize), 2);
    rewritten.insert(rewritten.end(), entry, entry + 4); // the next directory, as before

    unsigned char header[8];
    std::copy(file, file + 8, header);
    numbers.write(header + 4, static_cast<std::uint32_t>(newDirectory), 4);
    const unsigned char padding[1] = {0};
    const bool written = sink.Put(header, sizeof header) && sink.Put(file + 8, size - 8) &&
                         sink.Put(padding, std::size_t(newDirectory - size)) &&
                         sink.Put(rewritten.data(), rewritten.size()) &&
                         (fitsEntry || sink.Put(profile.data(), profile.size()));
    return written ? TiffMetadataOutcome::Written : TiffMetadataOutcome::NotWritten;
}

} // namespace

TiffMetadataOutcome writeTiffWithMetadata(const std::string& picturePath, const SaveMetadata& metadata,
                                          FileSink& sink)
{
    ensureMetadataLibrary();
    const PrivateMapping picture(picturePath);
    if (!picture.bytes()) {
        Log(kLogLevelWarning, "Metadata", "%s cannot be read for its metadata", picturePath.c_str());
        return TiffMetadataOutcome::Refused;
    }
    // The library works in memory only: it never writes a file of ours, so every byte of the
    // result goes through the sink, whose every failure is seen.
    Exiv2::Image::AutoPtr image;
    try {
        image = Exiv2::ImageFactory::open(picture.bytes(), static_cast<long>(picture.size()));
        addMetadata(*image, metadata);
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "the metadata could not be added to %s: %s", picturePath.c_str(),
            error.what());
        return TiffMetadataOutcome::Refused;
    }
    Exiv2::BasicIo& result = image->io();
    if (result.open() != 0)
        return TiffMetadataOutcome::Refused;
    unsigned char* file = result.mmap(true);
    const std::size_t size = std::size_t(result.size());
    placeCasioPreviewStart(file, size);
    TiffMetadataOutcome outcome = TiffMetadataOutcome::NotWritten;
    if (metadata.iccProfile)
        outcome = putWithProfile(file, size, *metadata.iccProfile, sink);
    else if (sink.Put(file, size))
        outcome = TiffMetadataOutcome::Written;
    result.munmap();
    result.close();
    return outcome;
}

} // namespace Orvo
