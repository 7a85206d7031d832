#include "metadata/MetadataReader.h"

#include "Orvo/ImageIO.h"
#include "Orvo/Logging.h"
#include "metadata/IptcAsStated.h"
#include "metadata/MetadataLibrary.h"

#include <sys/stat.h>

namespace Orvo {

namespace {

constexpr const char* kCategory = "Metadata";

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "name.xmp" beside "name.ext".
std::string sidecarPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                                 ? path.substr(0, dot)
                                 : path;
    return stem + ".xmp";
}

void mergeSidecar(const std::string& path, Exif::Data& data)
{
    const std::string sidecar = sidecarPath(path);
    if (sidecar == path || !isRegularFile(sidecar))
        return;
    try {
        auto image = Exiv2::ImageFactory::open(sidecar);
        image->readMetadata();
        const Exiv2::XmpData& properties = image->xmpData();
        for (const Exiv2::Xmpdatum& property : properties) {
            auto existing = data.xmp.findKey(Exiv2::XmpKey(property.key()));
            if (existing != data.xmp.end())
                data.xmp.erase(existing);
            data.xmp.add(property);
        }
        if (!properties.empty())
            data.xmpModified = true;
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "XMP sidecar %s could not be read: %s", sidecar.c_str(), error.what());
    }
}

} // namespace

void dropMakerNote(Exiv2::ExifData& exif)
{
    for (auto it = exif.begin(); it != exif.end();) {
        const std::string group = it->groupName();
        if (Exiv2::ExifTags::isMakerGroup(group) || it->key() == "Exif.Photo.MakerNote")
            it = exif.erase(it);
        else
            ++it;
    }
}

bool readFileMetadata(const std::string& path, const Dictionary& options, Exif::Data& data)
{
    ensureMetadataLibrary();
    Exif::Data read;
    bool opened = false;
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        opened = true;
        read.exif = image->exifData();
        read.iptc = image->iptcData();
        keepIptcDatesAsStated(*image, read.iptc);
        read.xmpPacket = image->xmpPacket();
        read.xmp = image->xmpData();
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf* profile = image->iccProfile();
            read.iccProfile.assign(profile->pData_, profile->pData_ + profile->size_);
        }
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "metadata of %s could not be read: %s", path.c_str(), error.what());
    }
    if (!options.GetValueForKey(kImageLoadOptionEXIFMakerNote).AsBool())
        dropMakerNote(read.exif);
    if (!read.xmpPacket.empty() && read.xmp.empty())
        Log(kLogLevelWarning, kCategory, "the XMP packet of %s could not be decoded; it is kept as it is",
            path.c_str());
    if (options.GetValueForKey(kImageLoadOptionXMPSidecar).AsBool())
        mergeSidecar(path, read);
    data = std::move(read);
    return opened;
}

} // namespace Orvo
