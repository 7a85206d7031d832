#include "codec/JpegEncoder.h"

#include "Orvo/Logging.h"
#include "metadata/MetadataLibrary.h"
#include "metadata/MetadataReader.h"
#include "save/FileSink.h"

#include <csetjmp>
#include <cstdint>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace Orvo {

namespace {

constexpr const char* kCategory = "JPEG";
// Payload of one APPn segment: 65535 less the two length bytes.
constexpr std::size_t kSegmentPayload = 65533;

struct EncoderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<EncoderErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// The encoder's output, handed to the sink in blocks.
struct SinkDestination {
    jpeg_destination_mgr manager;
    FileSink* sink;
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
    if (!destination.sink->Put(destination.buffer.data(), destination.buffer.size()))
        ERREXIT(info, JERR_FILE_WRITE);
    startDestination(info);
    return TRUE;
}

void passLastBytes(j_compress_ptr info)
{
    SinkDestination& destination = destinationOf(info);
    const std::size_t used = destination.buffer.size() - destination.manager.free_in_buffer;
    if (used > 0 && !destination.sink->Put(destination.buffer.data(), used))
        ERREXIT(info, JERR_FILE_WRITE);
}

// The content of one APPn segment: `header` and then `payload`; nothing,
// logged as `tooLarge`, when that does not fit a segment.
std::vector<unsigned char> segmentOf(const void* header, std::size_t headerSize, const unsigned char* payload,
                                     std::size_t payloadSize, const char* tooLarge)
{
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
    static const unsigned char kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.empty())
        return {};
    try {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        if (blob.size() + sizeof kHeader > kSegmentPayload) {
            Exiv2::ExifData withoutMakerNote = exif;
            dropMakerNote(withoutMakerNote);
            Log(kLogLevelWarning, kCategory, "the EXIF data are too large for JPEG; the maker note is left out");
            blob.clear();
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, withoutMakerNote);
        }
        return segmentOf(kHeader, sizeof kHeader, blob.data(), blob.size(),
                         "the EXIF data are too large for JPEG and are left out");
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the EXIF data could not be encoded and are left out: %s", error.what());
        return {};
    }
}

std::vector<unsigned char> xmpSegment(const std::string& packet)
{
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
        if (resources.size_ <= 0)
            return {};
        return segmentOf(kHeader, sizeof kHeader, resources.pData_, std::size_t(resources.size_),
                         "the IPTC data are too large for JPEG and are left out");
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, kCategory, "the IPTC data could not be encoded and are left out: %s", error.what());
        return {};
    }
}

void narrowRow(const std::uint16_t* source, unsigned char* target, std::size_t samples)
{
    for (std::size_t i = 0; i < samples; ++i)
        target[i] = static_cast<unsigned char>((std::uint32_t(source[i]) * 255u + 32767u) / 65535u);
}

struct Segments {
    std::vector<unsigned char> exif;
    std::vector<unsigned char> xmp;
    std::vector<unsigned char> iptc;
};

// The libjpeg part; may longjmp, so it creates nothing with a destructor. Rows that stop
// coming end it with `rowsStatus` filled.
bool compress(jpeg_compress_struct& info, EncoderErrors& errors, PixelRows& pixels, int quality,
              const Segments& segments, const std::vector<unsigned char>& iccProfile,
              std::vector<unsigned char>& narrowed, SinkDestination& destination, StatusTemplate& rowsStatus)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    const bool gray = pixels.ChannelCount() == 1;
    info.image_width = static_cast<JDIMENSION>(pixels.Width());
    info.image_height = static_cast<JDIMENSION>(pixels.Height());
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (!gray && quality >= 90) {
        // High qualities keep full colour resolution.
        for (int c = 0; c < 3; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    info.write_JFIF_header = segments.exif.empty() ? TRUE : FALSE; // an EXIF file starts with its APP1
    info.dest = &destination.manager;
    jpeg_start_compress(&info, TRUE);
    if (!segments.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, segments.exif.data(), static_cast<unsigned>(segments.exif.size()));
    if (!segments.xmp.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, segments.xmp.data(), static_cast<unsigned>(segments.xmp.size()));
    if (!iccProfile.empty())
        jpeg_write_icc_profile(&info, iccProfile.data(), static_cast<unsigned>(iccProfile.size()));
    if (!segments.iptc.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 13, segments.iptc.data(), static_cast<unsigned>(segments.iptc.size()));
    const bool wide = pixels.BytesPerSample() == 2;
    const std::size_t samples = std::size_t(pixels.Width()) * std::size_t(info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        if (!pixels.WaitForRows(y + 1, &rowsStatus))
            return false;
        JSAMPROW row = const_cast<JSAMPROW>(pixels.Row(y));
        if (wide) {
            narrowRow(reinterpret_cast<const std::uint16_t*>(pixels.Row(y)), narrowed.data(), samples);
            row = narrowed.data();
        }
        jpeg_write_scanlines(&info, &row, 1);
        pixels.ReleaseRows(y + 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool encodeJpeg(PixelRows& pixels, int quality, const SaveMetadata& metadata, FileSink& sink,
                StatusTemplate* status)
{
    ensureMetadataLibrary();
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || (pixels.ChannelCount() != 1 && pixels.ChannelCount() != 3)) {
        SetStatus(status, kStatusInvalidArgument, "JPEG: only greyscale and RGB pixels can be saved");
        return false;
    }
    if (pixels.Width() > JPEG_MAX_DIMENSION || pixels.Height() > JPEG_MAX_DIMENSION) {
        SetStatus(status, kStatusImageTooLarge, "JPEG: the picture is too large for the format");
        return false;
    }
    Segments segments;
    segments.exif = exifSegment(metadata.exif);
    segments.xmp = xmpSegment(metadata.xmpPacket);
    segments.iptc = iptcSegment(metadata.iptc);
    std::vector<unsigned char> narrowed(pixels.BytesPerSample() == 2
                                            ? std::size_t(pixels.Width()) * std::size_t(pixels.ChannelCount())
                                            : 0);
    SinkDestination destination{};
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = passFullBuffer;
    destination.manager.term_destination = passLastBytes;
    destination.sink = &sink;
    destination.buffer.resize(1 << 16);
    jpeg_compress_struct info{};
    EncoderErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    StatusTemplate rowsStatus;
    const bool written = compress(info, errors, pixels, quality < 1 ? 1 : (quality > 100 ? 100 : quality),
                                  segments, metadata.iccProfile, narrowed, destination, rowsStatus);
    jpeg_destroy_compress(&info);
    if (rowsStatus.IsError()) {
        SetStatus(status, rowsStatus.GetCode(), rowsStatus.GetMessage());
        return false;
    }
    if (!written) {
        SetStatus(status, kStatusWriteError, std::string("JPEG: ") + errors.message);
        return false;
    }
    return true;
}

} // namespace Orvo
