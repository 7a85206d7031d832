/*
 * Reads a picture file's EXIF, IPTC, XMP and ICC profile, and for JPEG also the JFIF resolution,
 * into an Exif::Data. A JPEG file is split into its application segments, and each kind is handed
 * to the metadata library as a stream of its own. Every other format is copied into memory through
 * MetadataFileCopy and read as one block. readFileMetadata then checks the ICC profile, drops or
 * places the maker note as the options ask, and may merge an XMP sidecar. Only after a successful
 * read does it move the result into the caller's data.
 */
#include "metadata/MetadataReader.h"

#include "Orvo/ImageIO.h"
#include "Orvo/Logging.h"
#include "codec/FileReader.h"
#include "metadata/IccProfile.h"
#include "metadata/IptcAsStated.h"
#include "metadata/JpegSegments.h"
#include "metadata/MakerNotePlacement.h"
#include "metadata/MetadataFileCopy.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/StandAloneMakerNote.h"
#include "metadata/TiffNumbers.h"
#include "metadata/TiffStructure.h"

#include <algorithm>
#include <memory>

namespace Orvo {

namespace {

constexpr const char* kCategory = "Metadata";
constexpr int kApp0 = 0xE0;
constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
constexpr int kApp13 = 0xED;
constexpr const char* kIccSignature = "ICC_PROFILE";
// The signature and the two bytes that number the chunk.
constexpr std::size_t kIccChunkHeaderBytes = 14;

using LibraryImage = std::unique_ptr<Exiv2::Image>;

// "name.xmp" beside "name.ext".
std::string sidecarPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // Example: in "/a/b.c/name" the last dot comes before the last slash, so nothing is cut and
    // the sidecar is "/a/b.c/name.xmp"; "/a/name.cr2" gives "/a/name.xmp".
    const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                                 ? path.substr(0, dot)
                                 : path;
    return stem + ".xmp";
}

// The metadata library's reading of a file's bytes; null, logged, when it cannot read them.
LibraryImage readInMemory(const unsigned char* bytes, std::size_t size, const char* what, const std::string& path)
{
    // Both opening and reading may throw; any std::exception becomes a warning and a null result.
    try {
        auto image = Exiv2::ImageFactory::open(bytes, static_cast<long>(size));
        image->readMetadata();
        return LibraryImage(image.release());
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the %s of %s could not be read and are left out: %s", what, path.c_str(),
            error.what());
        return nullptr;
    }
}

// The application segments of one kind, read by the metadata library on their own. The library
// reads the stream in place, so the block keeps it for as long as the reading is used.
struct JpegBlock {
    std::vector<unsigned char> stream;
    LibraryImage image;
};

JpegBlock readJpegBlock(const std::vector<JpegSegment>& segments, int marker, const char* signature,
                        const char* what, const std::string& path)
{
    std::vector<const JpegSegment*> chosen;
    for (const JpegSegment& segment : segments) {
        // carries(signature, true) also requires the terminating zero, so a payload starting
        // "ExifX" does not match "Exif".
        if (segment.marker == marker && segment.carries(signature, true))
            chosen.push_back(&segment);
    }
    JpegBlock block;
    if (chosen.empty())
        return block;
    block.stream = jpegStreamOf(chosen);
    // The library reads block.stream in place, so the stream is filled first and lives in the same
    // block as the image.
    block.image = readInMemory(block.stream.data(), block.stream.size(), what, path);
    return block;
}

void leaveOutProfile(const std::string& path, const std::string& why)
{
    Log(kLogLevelWarning, kCategory, "the ICC profile of %s is damaged and left out (%s): the picture counts as sRGB",
        path.c_str(), why.c_str());
}

// The profile that the APP2 chunks make; empty when there are none, or they make none.
IccBytes jpegIccProfile(const std::vector<JpegSegment>& segments, const std::string& path)
{
    std::vector<IccChunk> chunks;
    for (const JpegSegment& segment : segments) {
        if (segment.marker != kApp2 || !segment.carries(kIccSignature, true))
            continue;
        IccChunk chunk;
        // A segment too short for the chunk header still becomes a chunk with default number,
        // count and bytes, and joinIccChunks judges it.
        if (segment.bytes.size() >= 4 + kIccChunkHeaderBytes) {
            // Bytes 16 and 17 of the segment: 4 bytes of marker and length, 12 of "ICC_PROFILE"
            // with its zero, then the chunk's number and the total chunk count.
            chunk.number = segment.bytes[4 + kIccChunkHeaderBytes - 2];
            chunk.count = segment.bytes[4 + kIccChunkHeaderBytes - 1];
            chunk.bytes = segment.payloadAfter(kIccChunkHeaderBytes);
        }
        chunks.push_back(std::move(chunk));
    }
    IccBytes profile;
    std::string why;
    // With no chunks the profile stays empty and nothing is logged; a failed join is logged.
    if (!chunks.empty() && !joinIccChunks(chunks, &profile, &why))
        leaveOutProfile(path, why);
    return profile;
}

// The resolution the JFIF segment states; none without one.
PrintResolution jpegJfifResolution(const std::vector<JpegSegment>& segments)
{
    // After the signature: the version (2 bytes), the unit, and the two densities (2 bytes each).
    constexpr std::size_t kUnitAt = 4 + 5 + 2;
    for (const JpegSegment& segment : segments) {
        // kUnitAt is 11: 4 bytes of marker and length, 5 of "JFIF" with its zero, 2 of version.
        // Five more bytes are needed for the unit and both densities. Only the first segment that
        // qualifies counts.
        if (segment.marker != kApp0 || !segment.carries("JFIF", true) || segment.bytes.size() < kUnitAt + 5)
            continue;
        const unsigned char* unit = segment.bytes.data() + kUnitAt;
        JfifDensity density;
        density.unit = unit[0];
        // Densities are big-endian: bytes 0x01 0x2C give 300.
        density.x = static_cast<std::uint16_t>(unit[1] << 8 | unit[2]);
        density.y = static_cast<std::uint16_t>(unit[3] << 8 | unit[4]);
        return resolutionOfDensity(density);
    }
    return PrintResolution();
}

// The TIFF structure of a JPEG file's EXIF data: the payload of its first EXIF segment past the
// signature, as the metadata library reads it. Read from `segments`, which must outlive it.
TiffBytesStructure jpegExifStructure(const std::vector<JpegSegment>& segments)
{
    // The returned structure points into the segment's own vector, which is why `segments` must
    // outlive it.
    constexpr std::size_t kStructureStart = 4 + 6; // marker, length, "Exif\0\0"
    const auto exif = std::find_if(segments.begin(), segments.end(), [](const JpegSegment& segment) {
        return segment.marker == kApp1 && segment.carries("Exif", true);
    });
    // With no EXIF segment, or one shorter than its prefix, the structure is empty.
    if (exif == segments.end() || exif->bytes.size() < kStructureStart)
        return TiffBytesStructure(nullptr, 0);
    return TiffBytesStructure(exif->bytes.data() + kStructureStart, exif->bytes.size() - kStructureStart);
}

// Whether the file is a TIFF structure from its first byte.
bool startsWithTiffHeader(const FileReader& file)
{
    // A short read makes the check false instead of testing the zero-filled buffer.
    unsigned char header[4] = {};
    return file.read(0, sizeof header, header) == sizeof header && isTiffHeader(header);
}

MetadataReading readJpegMetadata(const FileReader& file, Exif::Data& read)
{
    std::vector<JpegSegment> segments;
    // Only a failed read stops here; segments that end early still yield what was found.
    if (!readJpegSegments(file, &segments))
        return MetadataReading::ReadFailed;
    const std::string& path = file.path();
    const JpegBlock exif = readJpegBlock(segments, kApp1, "Exif", "EXIF data", path);
    // Each kind is optional: a library failure has already been logged, and the other kinds are
    // still read.
    if (exif.image) {
        read.exif = exif.image->exifData();
        // jpegExifStructure points into the same EXIF segment, which `segments` keeps alive
        // through this call.
        completeStandAloneMakerNote(read.exif, jpegExifStructure(segments), path);
    }
    // XMP segments are recognized by the namespace URI as their signature, zero included.
    const JpegBlock xmp = readJpegBlock(segments, kApp1, "http://ns.adobe.com/xap/1.0/", "XMP data", path);
    if (xmp.image) {
        read.xmpPacket = xmp.image->xmpPacket();
        read.xmp = xmp.image->xmpData();
    }
    const JpegBlock iptc = readJpegBlock(segments, kApp13, "Photoshop 3.0", "IPTC data", path);
    if (iptc.image) {
        read.iptc = iptc.image->iptcData();
        keepIptcDatesAsStated(*iptc.image, read.iptc);
    }
    read.iccProfile = jpegIccProfile(segments, path);
    read.jfifResolution = jpegJfifResolution(segments);
    return MetadataReading::Read;
}

// TIFF, raw and other files: the library reads the file as one block.
MetadataReading readCopiedMetadata(const FileReader& file, FileFormat format, Exif::Data& read)
{
    MetadataFileCopy copy;
    // When the reader reports no failure, the copy is taken to have failed for lack of memory. The
    // file then still counts as read, with no metadata.
    if (!copy.copy(file, format)) {
        if (!file.failure().empty())
            return MetadataReading::ReadFailed;
        Log(kLogLevelWarning, kCategory, "no memory to read the metadata of %s: they are left out", file.path().c_str());
        return MetadataReading::Read;
    }
    const LibraryImage image = readInMemory(copy.bytes(), copy.size(), "metadata", file.path());
    // Bytes the library does not recognize mean no container, which is distinct from a failed
    // read.
    if (!image)
        return MetadataReading::NoContainer;
    read.exif = image->exifData();
    // Only a file that is a TIFF structure from its first byte has its stand-alone maker note
    // completed from the file's own structure.
    if (startsWithTiffHeader(file))
        completeStandAloneMakerNote(read.exif, TiffFileStructure(file), file.path());
    read.iptc = image->iptcData();
    keepIptcDatesAsStated(*image, read.iptc);
    addIptcOfImageResources(*image, read.iptc);
    read.xmpPacket = image->xmpPacket();
    read.xmp = image->xmpData();
    if (image->iccProfileDefined()) {
        const Exiv2::DataBuf* profile = image->iccProfile();
        // The profile is copied out, since the image and its buffer are freed when this function
        // returns.
        read.iccProfile.assign(profile->pData_, profile->pData_ + profile->size_);
    }
    return MetadataReading::Read;
}

void mergeSidecar(const std::string& path, Exif::Data& data)
{
    const std::string sidecar = sidecarPath(path);
    // A path is never its own sidecar: "photo.xmp" maps to itself and is skipped.
    if (sidecar == path)
        return;
    const std::shared_ptr<FileReader> file = FileReader::open(sidecar, nullptr);
    // When no reader is returned, the merge ends quietly without logging.
    if (!file)
        return;
    std::vector<unsigned char> bytes(std::size_t(file->size()));
    if (!file->readExactly(0, bytes.size(), bytes.data())) {
        Log(kLogLevelWarning, kCategory, "XMP sidecar %s could not be read: %s", sidecar.c_str(),
            file->failure().c_str());
        return;
    }
    // An empty sidecar is skipped without asking the library to read it.
    const LibraryImage image = bytes.empty() ? nullptr : readInMemory(bytes.data(), bytes.size(), "XMP sidecar", path);
    if (!image)
        return;
    const Exiv2::XmpData& properties = image->xmpData();
    for (const Exiv2::Xmpdatum& property : properties) {
        // Each sidecar property replaces a property of the same key from the file, one property at
        // a time.
        auto existing = data.xmp.findKey(Exiv2::XmpKey(property.key()));
        if (existing != data.xmp.end())
            data.xmp.erase(existing);
        data.xmp.add(property);
    }
    // xmpModified is set only when the sidecar contributed at least one property.
    if (!properties.empty())
        data.xmpModified = true;
}

} // namespace

bool readRawPictureSize(const FileReader& file, FileFormat format, unsigned int* width, unsigned int* height)
{
    ensureMetadataLibrary();
    MetadataFileCopy copy;
    // A failed copy or a failed library reading gives false and leaves width and height untouched.
    const LibraryImage image =
        copy.copy(file, format) ? readInMemory(copy.bytes(), copy.size(), "metadata", file.path()) : nullptr;
    if (!image)
        return false;
    *width = static_cast<unsigned int>(image->pixelWidth());
    *height = static_cast<unsigned int>(image->pixelHeight());
    return true;
}

void dropMakerNote(Exiv2::ExifData& exif)
{
    for (auto it = exif.begin(); it != exif.end();) {
        const std::string group = it->groupName();
        // Removes both the decoded maker groups and the raw MakerNote tag; the iterator that erase
        // returns keeps the walk valid.
        if (Exiv2::ExifTags::isMakerGroup(group) || it->key() == "Exif.Photo.MakerNote")
            it = exif.erase(it);
        else
            ++it;
    }
}

MetadataReading readFileMetadata(const FileReader& file, FileFormat format, const Dictionary& options,
                                 Exif::Data& data)
{
    ensureMetadataLibrary();
    Exif::Data read;
    // JPEG is read segment by segment; every other format goes through the in-memory copy.
    const MetadataReading reading =
        format == kFileFormatJPEG ? readJpegMetadata(file, read) : readCopiedMetadata(file, format, read);
    if (reading != MetadataReading::Read)
        return reading;
    std::string why;
    // A profile that fails checkIccProfile, which receives it by pointer, is logged and cleared.
    if (!read.iccProfile.empty() && !checkIccProfile(&read.iccProfile, &why)) {
        leaveOutProfile(file.path(), why);
        read.iccProfile.clear();
    }
    // With the maker note option off, every maker tag goes; with it on, placeCanonMakerNote places
    // or drops a Canon maker note.
    if (!options.GetValueForKey(kImageLoadOptionEXIFMakerNote).AsBool())
        dropMakerNote(read.exif);
    else
        placeCanonMakerNote(read.exif, file.path());
    // A packet the library could not decode into properties stays in xmpPacket and is only logged.
    if (!read.xmpPacket.empty() && read.xmp.empty())
        Log(kLogLevelWarning, kCategory, "the XMP packet of %s could not be decoded; it is kept as it is",
            file.path().c_str());
    // The sidecar is merged last, so its properties override those read from the file.
    if (options.GetValueForKey(kImageLoadOptionXMPSidecar).AsBool())
        mergeSidecar(file.path(), read);
    // The caller's data changes only here; every earlier return leaves it as it was.
    data = std::move(read);
    return reading;
}

} // namespace Orvo
