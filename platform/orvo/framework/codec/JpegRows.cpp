/*
 * Encodes a band of picture rows as a self-contained baseline JPEG through libjpeg, narrowing
 * 16-bit samples to 8 bits as they go. compressRows installs an error manager that keeps libjpeg's
 * message and longjmps back into compress, which holds the libjpeg calls, so any failure there
 * returns false. compressRows then destroys the compressor and turns the outcome into a status.
 * byteCount sizes in advance what the segments written after start of compression will take.
 */
#include "codec/JpegRows.h"

#include <csetjmp>
#include <cstdint>

#include <jerror.h>

namespace Orvo {

namespace {

// The jpeg_error_mgr must stay the first member, because onError reaches the whole struct by
// casting the pointer libjpeg hands back.
struct EncoderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

// The message is formatted into the buffer before the jump, since after it only that text is left
// for compressRows to report.
[[noreturn]] void onError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<EncoderErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// Rounds to the nearest 8-bit value: 0 gives 0, 32768 gives (8355840 + 32767) / 65535 = 128, and
// 65535 gives 255.
void narrowRow(const std::uint16_t* source, unsigned char* target, std::size_t samples)
{
    for (std::size_t i = 0; i < samples; ++i)
        target[i] = static_cast<unsigned char>((std::uint32_t(source[i]) * 255u + 32767u) / 65535u);
}

// EXIF is written before XMP, both as APP1, then the ICC profile through libjpeg's chunking
// helper, then IPTC as APP13. Empty blocks and a null profile are skipped.
void writeSegments(jpeg_compress_struct& info, const JpegSegments& segments)
{
    if (!segments.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, segments.exif.data(), static_cast<unsigned>(segments.exif.size()));
    if (!segments.xmp.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, segments.xmp.data(), static_cast<unsigned>(segments.xmp.size()));
    if (segments.iccProfile)
        jpeg_write_icc_profile(&info, segments.iccProfile->data(), static_cast<unsigned>(segments.iccProfile->size()));
    if (!segments.iptc.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 13, segments.iptc.data(), static_cast<unsigned>(segments.iptc.size()));
}

// The libjpeg part; may longjmp, so it creates nothing with a destructor. Rows that stop
// coming end it with `rowsStatus` filled.
bool compress(jpeg_compress_struct& info, EncoderErrors& errors, const JpegRun& run, int first, int count,
              unsigned restartInterval, bool withSegments, bool releaseRows, jpeg_destination_mgr& destination,
              std::vector<unsigned char>& narrowed, StatusTemplate& rowsStatus)
{
    // A longjmp from onError resumes here with a nonzero value, so a libjpeg failure returns false
    // with rowsStatus still empty.
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    PixelRows& pixels = run.pixels;
    const bool gray = pixels.ChannelCount() == 1;
    info.image_width = static_cast<JDIMENSION>(pixels.Width());
    // The height is this band's count, not the picture's; the strip writer patches the full height
    // into the first strip afterwards.
    info.image_height = static_cast<JDIMENSION>(count);
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, run.quality, TRUE);
    // Below quality 90, colour components keep the subsampling from jpeg_set_defaults; otherwise
    // every component is sampled 1x1.
    if (!gray && keepsFullColour(run)) {
        for (int c = 0; c < 3; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    info.restart_interval = restartInterval;
    // An EXIF file starts with its APP1.
    info.write_JFIF_header = withSegments && run.segments.exif.empty() ? TRUE : FALSE;
    info.density_unit = run.segments.density.unit;
    info.X_density = run.segments.density.x;
    info.Y_density = run.segments.density.y;
    info.dest = &destination;
    jpeg_start_compress(&info, TRUE);
    if (withSegments)
        writeSegments(info, run.segments);
    const bool wide = pixels.BytesPerSample() == 2;
    const std::size_t samples = std::size_t(pixels.Width()) * std::size_t(info.input_components);
    while (info.next_scanline < info.image_height) {
        const int y = first + static_cast<int>(info.next_scanline);
        // Rows that stop coming return here with rowsStatus filled, leaving the compressor
        // unfinished for compressRows to destroy.
        if (!pixels.WaitForRows(y + 1, &rowsStatus))
            return false;
        JSAMPROW row = const_cast<JSAMPROW>(pixels.Row(y));
        if (wide) {
            narrowRow(reinterpret_cast<const std::uint16_t*>(pixels.Row(y)), narrowed.data(), samples);
            row = narrowed.data();
        }
        jpeg_write_scanlines(&info, &row, 1);
        if (releaseRows)
            pixels.ReleaseRows(y + 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::size_t JpegSegments::byteCount() const
{
    // Each segment adds its marker and length; each chunk of the profile also its own header.
    constexpr std::size_t kSegmentOverhead = 4;
    constexpr std::size_t kProfileChunkOverhead = kSegmentOverhead + 14;
    std::size_t count = 0;
    for (const std::vector<unsigned char>* segment : {&exif, &xmp, &iptc})
        count += segment->empty() ? 0 : segment->size() + kSegmentOverhead;
    if (iccProfile) {
        // For example, a 70000-byte profile needs (70000 + 65518) / 65519 = 2 chunks and adds
        // 70000 + 2 * 18 = 70036 bytes.
        const std::size_t chunks = (iccProfile->size() + kJpegProfileChunkPayload - 1) / kJpegProfileChunkPayload;
        count += iccProfile->size() + chunks * kProfileChunkOverhead;
    }
    return count;
}

bool keepsFullColour(const JpegRun& run)
{
    return run.pixels.ChannelCount() == 1 || run.quality >= 90;
}

bool compressRows(const JpegRun& run, int first, int count, unsigned restartInterval, bool withSegments,
                  bool releaseRows, jpeg_destination_mgr& destination, StatusTemplate* status)
{
    // Sized for one row of samples only when they are 16-bit; 8-bit rows go to libjpeg directly
    // and leave this empty.
    std::vector<unsigned char> narrowed(run.pixels.BytesPerSample() == 2 ? std::size_t(run.pixels.Width()) *
                                                                               std::size_t(run.pixels.ChannelCount())
                                                                         : 0);
    // info and errors live here, outside compress, so jpeg_destroy_compress runs whether compress
    // returned normally or jumped out.
    jpeg_compress_struct info{};
    EncoderErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    StatusTemplate rowsStatus;
    const bool written = compress(info, errors, run, first, count, restartInterval, withSegments, releaseRows,
                                  destination, narrowed, rowsStatus);
    jpeg_destroy_compress(&info);
    // Rows that stopped coming are checked first, so they keep their own code and message instead
    // of being reported as a libjpeg write error.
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
