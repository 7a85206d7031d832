#include "metadata/RequiredExifTags.h"

#include <cstdint>

namespace Orvo {

namespace {

// The EXIF version a block we complete states: the latest our readers know, so that every tag
// the block may hold is of its version or an earlier one.
constexpr char kExifVersion[] = "0232";
constexpr char kFlashpixVersion[] = "0100";
constexpr std::uint16_t kColourSpaceSrgb = 1;
constexpr std::uint16_t kColourSpaceUncalibrated = 0xFFFF; // the ICC profile says
constexpr std::uint16_t kChromaCentred = 1;                // as the encoder samples it
constexpr double kUnstatedResolution = 72;

bool holds(const Exiv2::ExifData& exif, const char* key)
{
    return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
}

bool holdsGroup(const Exiv2::ExifData& exif, const char* group)
{
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == group)
            return true;
    }
    return false;
}

// Four bytes of undefined type, as the version tags and the components configuration are.
void addUndefined(Exiv2::ExifData& exif, const char* key, const Exiv2::byte (&bytes)[4])
{
    Exiv2::DataValue value(Exiv2::undefined);
    value.read(bytes, 4);
    exif.add(Exiv2::ExifKey(key), &value);
}

void addVersion(Exiv2::ExifData& exif, const char* key, const char* version)
{
    if (holds(exif, key))
        return;
    const Exiv2::byte bytes[4] = {Exiv2::byte(version[0]), Exiv2::byte(version[1]), Exiv2::byte(version[2]),
                                  Exiv2::byte(version[3])};
    addUndefined(exif, key, bytes);
}

void addExifDirectoryTags(Exiv2::ExifData& exif, const SavedPicture& picture)
{
    addVersion(exif, "Exif.Photo.ExifVersion", kExifVersion);
    addVersion(exif, "Exif.Photo.FlashpixVersion", kFlashpixVersion);
    if (!holds(exif, "Exif.Photo.ColorSpace"))
        exif["Exif.Photo.ColorSpace"] = picture.carriesProfile ? kColourSpaceUncalibrated : kColourSpaceSrgb;
    if (picture.format != kFileFormatJPEG)
        return;
    if (!holds(exif, "Exif.Photo.ComponentsConfiguration")) {
        // Y, Cb, Cr; a grey picture has Y alone.
        const Exiv2::byte colour[4] = {1, 2, 3, 0};
        const Exiv2::byte grey[4] = {1, 0, 0, 0};
        addUndefined(exif, "Exif.Photo.ComponentsConfiguration", picture.pixels.channels == 1 ? grey : colour);
    }
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(picture.pixels.width);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(picture.pixels.height);
}

void addJpegFirstDirectoryTags(Exiv2::ExifData& exif, const SavedPicture& picture)
{
    exif["Exif.Image.YCbCrPositioning"] = kChromaCentred;
    if (exifResolution(exif).stated()) {
        if (!holds(exif, "Exif.Image.ResolutionUnit")) // a missing unit reads as inches
            exif["Exif.Image.ResolutionUnit"] = PrintResolution::kInch;
        return;
    }
    PrintResolution resolution = picture.resolution;
    if (!resolution.stated()) {
        resolution.x = kUnstatedResolution;
        resolution.y = kUnstatedResolution;
        resolution.unit = PrintResolution::kInch;
    }
    setExifResolution(exif, resolution);
}

} // namespace

void addRequiredExifTags(Exiv2::ExifData& exif, const SavedPicture& picture)
{
    if (exif.empty())
        return;
    if (picture.format == kFileFormatJPEG) {
        addJpegFirstDirectoryTags(exif, picture);
        addExifDirectoryTags(exif, picture);
    } else if (holdsGroup(exif, "Photo")) {
        addExifDirectoryTags(exif, picture);
    }
}

} // namespace Orvo
