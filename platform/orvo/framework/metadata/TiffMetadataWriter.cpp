#include "metadata/TiffMetadataWriter.h"

#include "Orvo/Logging.h"
#include "metadata/MetadataLibrary.h"
#include "save/FileSink.h"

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
        auto existing = exif.findKey(Exiv2::ExifKey(datum.key()));
        if (existing != exif.end())
            exif.erase(existing);
        exif.add(datum);
    }
    image.setExifData(exif);
    if (!metadata.iccProfile.empty()) {
        // Carried as it came, byte for byte, whether or not it looks valid.
        Exiv2::DataBuf profile(metadata.iccProfile.data(), static_cast<long>(metadata.iccProfile.size()));
        image.setIccProfile(profile, false);
    }
    image.setIptcData(metadata.iptc);
    if (!metadata.xmpPacket.empty()) {
        image.setXmpPacket(metadata.xmpPacket);
        image.writeXmpFromPacket(true);
    }
    image.writeMetadata();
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
    const bool written = sink.Put(result.mmap(), std::size_t(result.size()));
    result.munmap();
    result.close();
    return written ? TiffMetadataOutcome::Written : TiffMetadataOutcome::NotWritten;
}

} // namespace Orvo
