#include "metadata/SaveMetadata.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Logging.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/StandAloneMakerNote.h"

#include <cstdint>
#include <string>

namespace Orvo {

namespace {

constexpr const char* kCategory = "Metadata";

// IFD0 tags that describe how the source file stores its pixels, that hold
// pixels of the source (a layered file's layers), or that the writers put
// in themselves (ICC, XMP, IPTC blocks).
bool isStructureTag(std::uint16_t tag)
{
    static const std::uint16_t kTags[] = {
        254,   // NewSubfileType
        255,   // SubfileType
        256,   // ImageWidth
        257,   // ImageLength
        258,   // BitsPerSample
        259,   // Compression
        262,   // PhotometricInterpretation
        263,   // Threshholding
        266,   // FillOrder
        273,   // StripOffsets
        277,   // SamplesPerPixel
        278,   // RowsPerStrip
        279,   // StripByteCounts
        284,   // PlanarConfiguration
        317,   // Predictor
        320,   // ColorMap
        322,   // TileWidth
        323,   // TileLength
        324,   // TileOffsets
        325,   // TileByteCounts
        330,   // SubIFDs
        332,   // InkSet
        338,   // ExtraSamples
        339,   // SampleFormat
        340,   // SMinSampleValue
        341,   // SMaxSampleValue
        347,   // JPEGTables
        512,   // JPEGProc
        513,   // JPEGInterchangeFormat
        514,   // JPEGInterchangeFormatLength
        529,   // YCbCrCoefficients
        530,   // YCbCrSubSampling
        531,   // YCbCrPositioning
        532,   // ReferenceBlackWhite
        700,   // XMLPacket
        33723, // IPTCNAA
        34377, // ImageResources
        34675, // InterColorProfile
        37393, // ImageNumber
        37724, // ImageSourceData
        50706, // DNGVersion
    };
    for (std::uint16_t known : kTags) {
        if (tag == known)
            return true;
    }
    return false;
}

constexpr const char* kInteroperabilityIndex = "Exif.Iop.InteroperabilityIndex";

// EXIF tags that describe JPEG-compressed data, or the rules a JPEG file of a camera's card keeps
// (the interoperability index); they are wrong in a TIFF file.
bool isJpegOnlyTag(const std::string& key)
{
    return key == "Exif.Photo.ComponentsConfiguration" || key == "Exif.Photo.CompressedBitsPerPixel" ||
           key == "Exif.Photo.PixelXDimension" || key == "Exif.Photo.PixelYDimension" ||
           key == kInteroperabilityIndex;
}

// Whether the interoperability index is all that tells the picture's colours: it says Adobe RGB
// ("R03", a camera's option file), the colour space is "uncalibrated" and no profile goes with the
// picture. Any other index says what a reader takes anyway.
bool indexAloneTellsAdobeRgb(const Exiv2::ExifData& source, bool carriesProfile)
{
    constexpr long kUncalibrated = 0xFFFF;
    const auto colourSpace = source.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace"));
    const auto index = source.findKey(Exiv2::ExifKey(kInteroperabilityIndex));
    return !carriesProfile && colourSpace != source.end() && colourSpace->count() > 0 &&
           colourSpace->toLong() == kUncalibrated && index != source.end() && index->toString().rfind("R03", 0) == 0;
}

Exiv2::ExifData exifForSave(const Exiv2::ExifData& source, FileFormat target, bool carriesProfile)
{
    Exiv2::ExifData exif;
    const bool writtenAsRead = makerNoteStandsAlone(source);
    const bool keepIndex = indexAloneTellsAdobeRgb(source, carriesProfile);
    for (const Exiv2::Exifdatum& datum : source) {
        const std::string group = datum.groupName();
        const bool otherImage = group != "Image" && (group.rfind("Image", 0) == 0 || group.rfind("SubImage", 0) == 0);
        if (group == "Thumbnail" || otherImage)
            continue;
        if (group == "Image" && isStructureTag(datum.tag()))
            continue;
        // Where the index alone tells the colours, a TIFF file keeps it: a reader's minor note
        // on it costs less than colours read wrong.
        const bool keptIndex = keepIndex && datum.key() == kInteroperabilityIndex;
        if (target == kFileFormatTIFF && isJpegOnlyTag(datum.key()) && !keptIndex)
            continue;
        if (writtenAsRead && Exiv2::ExifTags::isMakerGroup(group))
            continue; // the maker note's own bytes carry these
        exif.add(datum);
    }
    if (exif.empty())
        return exif;
    auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end()) {
        const long code = orientation->count() > 0 ? orientation->toLong() : 0;
        if (code < 1 || code > 8)
            exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(1);
    }
    return exif;
}

// Puts `value` into the XMP property when the XMP has it; true when that changed anything.
bool updateIfPresent(Exiv2::XmpData& xmp, const char* key, const std::string& value)
{
    auto entry = xmp.findKey(Exiv2::XmpKey(key));
    if (entry == xmp.end() || entry->toString() == value)
        return false;
    xmp[key] = value;
    return true;
}

std::string xmpPacketForSave(const Exif::Data& source, const Exiv2::ExifData& exif, unsigned int width,
                             unsigned int height)
{
    if (source.xmp.empty())
        return source.xmpPacket; // nothing decoded: the packet travels as it came, if there is one
    Exiv2::XmpData xmp = source.xmp;
    bool changed = source.xmpModified;
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end())
        changed |= updateIfPresent(xmp, "Xmp.tiff.Orientation", std::to_string(orientation->toLong()));
    changed |= updateIfPresent(xmp, "Xmp.exif.PixelXDimension", std::to_string(width));
    changed |= updateIfPresent(xmp, "Xmp.exif.PixelYDimension", std::to_string(height));
    changed |= updateIfPresent(xmp, "Xmp.tiff.ImageWidth", std::to_string(width));
    changed |= updateIfPresent(xmp, "Xmp.tiff.ImageLength", std::to_string(height));
    if (!changed && !source.xmpPacket.empty())
        return source.xmpPacket;
    std::string packet;
    if (Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat) != 0) {
        Log(kLogLevelWarning, kCategory, "the XMP data could not be encoded; the saved file has none");
        return std::string();
    }
    return packet;
}

} // namespace

SaveMetadata prepareSaveMetadata(const Exif& source, const ColorSpace* colorSpace, const SavedPixels& pixels,
                                 FileFormat target)
{
    ensureMetadataLibrary();
    const Exif::Data& data = source.GetData();
    SaveMetadata metadata;
    if (colorSpace && !colorSpace->IsEmpty())
        metadata.iccProfile = &colorSpace->GetICCProfile();
    else if (!data.iccProfile.empty())
        metadata.iccProfile = &data.iccProfile;
    metadata.resolution = exifResolution(data.exif);
    if (!metadata.resolution.stated())
        metadata.resolution = data.jfifResolution;
    try {
        metadata.exif = exifForSave(data.exif, target, metadata.iccProfile != nullptr);
        addRequiredExifTags(metadata.exif, {target, pixels, metadata.resolution, metadata.iccProfile != nullptr});
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the EXIF data could not be prepared; the saved file has none: %s",
            error.what());
        metadata.exif.clear();
    }
    try {
        metadata.xmpPacket = xmpPacketForSave(data, metadata.exif, pixels.width, pixels.height);
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the XMP data could not be prepared; the saved file has none: %s",
            error.what());
        metadata.xmpPacket.clear();
    }
    metadata.iptc = data.iptc;
    return metadata;
}

} // namespace Orvo
