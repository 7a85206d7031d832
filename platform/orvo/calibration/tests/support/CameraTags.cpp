/*
 * Writes test camera metadata into an existing picture file through Exiv2: writeCameraTags opens
 * the file, reads the metadata it already has, applies each tag in order and writes everything
 * back, reporting any failure through `error` instead of throwing. bodyTags builds the make, model
 * and focal length tags in the form writeCameraTags takes.
 */
#include "support/CameraTags.h"

#include <exiv2/exiv2.hpp>

#include <cmath>

namespace Orvo {
namespace Calibration {

namespace {

Exiv2::TypeId typeOf(const std::string& type)
{
    if (type == "byte")
        return Exiv2::unsignedByte;
    if (type == "short")
        return Exiv2::unsignedShort;
    if (type == "long")
        return Exiv2::unsignedLong;
    if (type == "rational")
        return Exiv2::unsignedRational;
    // Any other type name, "text" included, becomes an ASCII string.
    return Exiv2::asciiString;
}

} // namespace

bool writeCameraTags(const std::string& path, const std::vector<CameraTag>& tags, std::string& error)
{
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        for (const CameraTag& tag : tags) {
            // XMP tags are set as text whatever their type.
            if (tag.key.compare(0, 4, "Xmp.") == 0) {
                image->xmpData()[tag.key] = tag.value;
                continue;
            }
            Exiv2::Value::AutoPtr value = Exiv2::Value::create(typeOf(tag.type));
            // A value that does not parse as its type stops the whole write before anything is
            // saved.
            if (value->read(tag.value) != 0) {
                error = "bad value for " + tag.key;
                return false;
            }
            const Exiv2::ExifKey key(tag.key);
            // Erasing first makes the tag replace an earlier one instead of adding a second entry
            // with the same key.
            auto existing = image->exifData().findKey(key);
            if (existing != image->exifData().end())
                image->exifData().erase(existing);
            image->exifData().add(key, value.get());
        }
        image->writeMetadata();
        return true;
    } catch (const std::exception& failure) {
        // Exiv2 errors, such as a file that cannot be opened, land here with the library's
        // message.
        error = failure.what();
        return false;
    }
}

std::vector<CameraTag> bodyTags(const std::string& make, const std::string& model, double focalLength)
{
    // The focal length is stored in tenths of a millimetre, so 14.0 becomes "140/10" and 15.04
    // rounds to "150/10".
    return {{"Exif.Image.Make", "text", make},
            {"Exif.Image.Model", "text", model},
            {"Exif.Photo.FocalLength", "rational", std::to_string(std::lround(focalLength * 10)) + "/10"}};
}

} // namespace Calibration
} // namespace Orvo
