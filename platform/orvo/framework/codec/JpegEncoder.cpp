/*
 * Encodes 8-bit greyscale or RGB rows as JPEG into a FileSink, after checking the picture size and
 * the colour profile size. EXIF, XMP and IPTC metadata each become the content of one APPn
 * segment, or nothing when they are empty, cannot be encoded or exceed one segment's payload.
 * These are gathered with the density and the profile into JpegSegments. The run then goes either
 * to the strip encoder or to compressRows, where libjpeg writes through SinkDestination:
 * startDestination points the library at the buffer, passFullBuffer hands a full buffer to the
 * sink and resets it, and passLastBytes hands over whatever was written at the end.
 */
#include "codec/JpegEncoder.h"

#include "codec/JpegRows.h"
#include "codec/JpegStrips.h"

#include "Orvo/Logging.h"
#include "Orvo/TaskRunner.h"
#include "metadata/CasioPreview.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/MetadataReader.h"
#include "save/FileSink.h"

#include <cstdint>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace Orvo {

namespace {

constexpr const char* kCategory = "JPEG";
// Payload of one APPn segment: 65535 less the two length bytes.
constexpr std::size_t kSegmentPayload = 65533;

// The encoder's output, handed to the sink in blocks.
struct SinkDestination {
    // Must stay the first member: the library holds only a pointer to it, and destinationOf casts
    // that pointer back to the whole struct.
    jpeg_destination_mgr manager;
    FileSink* sink;
    // Must be sized before compression starts; its whole size is handed to the sink each time it
    // fills.
    std::vector<JOCTET> buffer;
};

SinkDestination& destinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<SinkDestination*>(info->dest);
}

void startDestination(j_compress_ptr info)
{
    SinkDestination& destination = destinationOf(info);
    destination.manager.next_output_byte = destination.buffer.data();
    destination.manager.free_in_buffer = destination.buffer.size();
}

boolean passFullBuffer(j_compress_ptr info)
{
    SinkDestination& destination = destinationOf(info);
    // A refused write ends compression through the library's error exit instead of returning
    // FALSE, which the library would take as suspension.
    if (!destination.sink->Put(destination.buffer.data(), destination.buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    startDestination(info);
    return TRUE;
}

void passLastBytes(j_compress_ptr info)
{
    SinkDestination& destination = destinationOf(info);
    // free_in_buffer counts what is left, so a 64 KiB buffer with 1000 bytes free hands over 64536
    // bytes.
    const std::size_t used = destination.buffer.size() - destination.manager.free_in_buffer;
    if (used > 0 && !destination.sink->Put(destination.buffer.data(), used))
        ERREXIT(info, JERR_FILE_WRITE);
}

// The content of one APPn segment: `header` and then `payload`; nothing,
// logged as `tooLarge`, when that does not fit a segment.
std::vector<unsigned char> segmentOf(const void* header, std::size_t headerSize, const unsigned char* payload,
                                     std::size_t payloadSize, const char* tooLarge)
{
    // A 60000-byte payload with a 6-byte header fits in 65533 bytes; a 65530-byte payload with the
    // same header does not.
    if (payloadSize + headerSize > kSegmentPayload) {
        Log(kLogLevelWarning, kCategory, "%s", tooLarge);
        return {};
    }
    const auto* headerBytes = static_cast<const unsigned char*>(header);
    std::vector<unsigned char> segment(headerBytes, headerBytes + headerSize);
    segment.insert(segment.end(), payload, payload + payloadSize);
    return segment;
}

std::vector<unsigned char> exifSegment(const Exiv2::ExifData& exif)
{
    // EXIF segments begin with this identifier followed by two zero bytes.
    static const unsigned char kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.empty())
        return {};
    try {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        // An oversized block is encoded again without the maker note; if that still does not fit,
        // segmentOf logs the problem and returns nothing.
        if (blob.size() + sizeof kHeader > kSegmentPayload) {
            Exiv2::ExifData withoutMakerNote = exif;
            dropMakerNote(withoutMakerNote);
            Log(kLogLevelWarning, kCategory, "the EXIF data are too large for JPEG; the maker note is left out");
            blob.clear();
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, withoutMakerNote);
        }
        placeCasioPreviewStart(blob.data(), blob.size());
        return segmentOf(kHeader, sizeof kHeader, blob.data(), blob.size(),
                         "the EXIF data are too large for JPEG and are left out");
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the EXIF data could not be encoded and are left out: %s", error.what());
        return {};
    }
}

std::vector<unsigned char> xmpSegment(const std::string& packet)
{
    // sizeof counts the terminating zero, which the XMP identifier in JPEG requires.
    static const char kHeader[] = "http://ns.adobe.com/xap/1.0/"; // written with its terminating zero
    if (packet.empty())
        return {};
    return segmentOf(kHeader, sizeof kHeader, reinterpret_cast<const unsigned char*>(packet.data()), packet.size(),
                     "the XMP packet is too large for JPEG and is left out");
}

std::vector<unsigned char> iptcSegment(const Exiv2::IptcData& iptc)
{
    static const char kHeader[] = "Photoshop 3.0"; // written with its terminating zero
    if (iptc.empty())
        return {};
    try {
        const Exiv2::DataBuf resources = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
        // An empty or negative size yields no segment, rather than a header with no resources
        // after it.
        if (resources.size_ <= 0)
            return {};
        return segmentOf(kHeader, sizeof kHeader, resources.pData_, std::size_t(resources.size_),
                         "the IPTC data are too large for JPEG and are left out");
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the IPTC data could not be encoded and are left out: %s", error.what());
        return {};
    }
}

} // namespace

bool encodeJpeg(PixelRows& pixels, int quality, const SaveMetadata& metadata, FileSink& sink,
                StatusTemplate* status)
{
    ensureMetadataLibrary();
    // Only one or three channels are accepted, matching the greyscale and RGB colour spaces.
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || (pixels.ChannelCount() != 1 && pixels.ChannelCount() != 3)) {
        SetStatus(status, kStatusInvalidArgument, "JPEG: only greyscale and RGB pixels can be saved");
        return false;
    }
    if (pixels.Width() > JPEG_MAX_DIMENSION || pixels.Height() > JPEG_MAX_DIMENSION) {
        SetStatus(status, kStatusImageTooLarge, "JPEG: the picture is too large for the format");
        return false;
    }
    // A larger profile would be split into more chunks than their numbering counts: the file
    // would claim a profile no reader can put together.
    if (metadata.iccProfile && metadata.iccProfile->size() > kLargestJpegProfile) {
        SetStatus(status, kStatusProfileTooLarge, "JPEG: the colour profile is too large for the format");
        return false;
    }
    JpegSegments segments;
    segments.density = densityOfResolution(metadata.resolution);
    segments.exif = exifSegment(metadata.exif);
    segments.xmp = xmpSegment(metadata.xmpPacket);
    segments.iptc = iptcSegment(metadata.iptc);
    segments.iccProfile = metadata.iccProfile;
    // Quality is clamped to 1..100: 0 becomes 1 and 120 becomes 100.
    const JpegRun run{pixels, quality < 1 ? 1 : (quality > 100 ? 100 : quality), segments};
    const JpegStripLayout layout = jpegStripLayout(run);
    // More than one strip sends the run to encodeJpegStrips on the current task runner; a single
    // strip is compressed here in one pass.
    if (layout.count > 1)
        return encodeJpegStrips(run, layout, *CurrentTaskRunner(), sink, status);
    SinkDestination destination{};
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = passFullBuffer;
    destination.manager.term_destination = passLastBytes;
    destination.sink = &sink;
    // This 64 KiB buffer is the unit handed to the sink each time it fills.
    destination.buffer.resize(1 << 16);
    return compressRows(run, 0, pixels.Height(), 0, true, true, destination.manager, status);
}

} // namespace Orvo
