#include "metadata/TiffMetadataWriter.h"

#include "Orvo/Logging.h"
#include "metadata/MetadataLibrary.h"

namespace Orvo {

bool writeTiffMetadata(const std::string& path, const SaveMetadata& metadata)
{
    ensureMetadataLibrary();
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData(); // the structure the TIFF writer made
        for (const Exiv2::Exifdatum& datum : metadata.exif) {
            auto existing = exif.findKey(Exiv2::ExifKey(datum.key()));
            if (existing != exif.end())
                exif.erase(existing);
            exif.add(datum);
        }
        image->setExifData(exif);
        if (!metadata.iccProfile.empty()) {
            // Carried as it came, byte for byte, whether or not it looks valid.
            Exiv2::DataBuf profile(metadata.iccProfile.data(), static_cast<long>(metadata.iccProfile.size()));
            image->setIccProfile(profile, false);
        }
        image->setIptcData(metadata.iptc);
        if (!metadata.xmpPacket.empty()) {
            image->setXmpPacket(metadata.xmpPacket);
            image->writeXmpFromPacket(true);
        }
        image->writeMetadata();
        return true;
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "the metadata could not be written into %s: %s", path.c_str(),
            error.what());
        return false;
    }
}

} // namespace Orvo
