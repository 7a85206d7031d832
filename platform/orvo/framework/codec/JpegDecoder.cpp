#include "codec/JpegDecoder.h"

#include "Orvo/Logging.h"
#include "Orvo/Progress.h"
#include "Orvo/TaskRunner.h"
#include "codec/DecodeLimits.h"
#include "codec/FileReader.h"
#include "codec/JpegRunDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace Orvo {

namespace {

constexpr const char* kCategory = "JPEG";

struct DecoderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    std::string message;
    int code = kStatusCorruptData;
    int warnings = 0;
    bool damaged = false;
    Progress* progress = nullptr;
    const DecodeWatcher* watcher = nullptr;
    jpeg_progress_mgr progressManager;
};

DecoderErrors& errorsOf(j_common_ptr info)
{
    return *reinterpret_cast<DecoderErrors*>(info->err);
}

std::string messageOf(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    return text;
}

[[noreturn]] void onError(j_common_ptr info)
{
    DecoderErrors& errors = errorsOf(info);
    if (errors.message.empty())
        errors.message = messageOf(info);
    std::longjmp(errors.jump, 1);
}

// Ends the decode with `message` and the status `code`. Nothing with a
// destructor may be alive between the caller's setjmp and this jump.
[[noreturn]] void failWith(j_common_ptr info, const char* message, int code = kStatusCorruptData)
{
    DecoderErrors& errors = errorsOf(info);
    errors.message = message;
    errors.code = code;
    std::longjmp(errors.jump, 1);
}

[[noreturn]] void failAsDamaged(j_common_ptr info)
{
    DecoderErrors& errors = errorsOf(info);
    errors.message = "the picture data are damaged or incomplete (" + errors.message + ")";
    std::longjmp(errors.jump, 1);
}

// Warnings that mean pixels are missing or wrong, as opposed to harmless
// oddities of a file (stray bytes between segments, unusual markers).
bool meansDamagedPixels(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
           code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL;
}

void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    // The library would go on with empty data to the end of the picture:
    // for a progressive file that means every coefficient of its stated size.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        failWith(info, "the picture data end before the picture does");
    DecoderErrors& errors = errorsOf(info);
    if (meansDamagedPixels(info->err->msg_code) && !errors.damaged) {
        errors.damaged = true;
        errors.message = messageOf(info);
    }
    if (++errors.warnings == 1)
        Log(kLogLevelInfo, kCategory, "%s", messageOf(info).c_str());
    if (errors.warnings > kMaximumDecodeWarnings) {
        errors.message = "too much corrupt data: " + messageOf(info);
        std::longjmp(errors.jump, 1);
    }
}

void onProgress(j_common_ptr info)
{
    DecoderErrors& errors = errorsOf(info);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaximumJpegScans)
        failWith(info, "too many progressive scans");
    if (errors.watcher && errors.watcher->stopped())
        failWith(info, "cancelled", kStatusCancelled);
    if (errors.progress) {
        if (errors.progress->IsCancelled())
            failWith(info, "cancelled", kStatusCancelled);
        const jpeg_progress_mgr* monitor = info->progress;
        if (monitor->pass_limit > 0 && monitor->total_passes > 0)
            errors.progress->SetFraction((monitor->completed_passes + double(monitor->pass_counter) / monitor->pass_limit) /
                                         monitor->total_passes);
    }
}

// The library's input read from the opened file, a buffer at a time; data skipped over are not
// read. A failed read ends the decode; the end of the file ends the data, as for any source.
struct FileSource {
    jpeg_source_mgr manager;
    const FileReader* file;
    std::uint64_t offset = 0;
    JOCTET buffer[4096];
};

FileSource& sourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<FileSource*>(info->src);
}

void startSource(j_decompress_ptr) {}

boolean fillSource(j_decompress_ptr info)
{
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    FileSource& source = sourceOf(info);
    const long long count = source.file->read(source.offset, sizeof source.buffer, source.buffer);
    if (count < 0)
        failWith(reinterpret_cast<j_common_ptr>(info), "the file cannot be read", kStatusReadError);
    if (count == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        source.manager.next_input_byte = kEndOfImage;
        source.manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source.offset += std::uint64_t(count);
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = std::size_t(count);
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    FileSource& source = sourceOf(info);
    const std::size_t skipped = std::size_t(count);
    if (skipped <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += skipped;
        source.manager.bytes_in_buffer -= skipped;
        return;
    }
    source.offset += skipped - source.manager.bytes_in_buffer;
    source.manager.bytes_in_buffer = 0;
}

void endSource(j_decompress_ptr) {}

void useFileSource(j_decompress_ptr info, FileSource& source, const FileReader& file)
{
    source.file = &file;
    source.manager.init_source = startSource;
    source.manager.fill_input_buffer = fillSource;
    source.manager.skip_input_data = skipSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = endSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info->src = &source.manager;
}

// Blocks any JPEG may state whatever its length: a ten-megapixel picture,
// 32 MB of coefficients for a progressive one.
constexpr std::uint64_t kBlocksAnyFileMayState = std::uint64_t(1) << 18;
// Blocks beyond those that an arithmetic-coded file must hold a byte for.
constexpr std::uint64_t kArithmeticBlocksPerByte = 64;

// The fewest bytes a file must hold for the blocks it states; a shorter one
// is refused before the library sets memory aside for that many blocks (all
// their coefficients when the file is progressive).
//
// Huffman coding has a true floor: a sequential scan spends at least two
// bits on every block (its DC difference and end of block), a progressive
// one at least one bit in the scan of the first DC bits. Arithmetic coding
// has none: a run of the likeliest decisions emits zero bytes and encoders
// drop the zero bytes that end a scan, so a flat picture of any size takes a
// few bytes a scan, and so does a small file whose stated size was raised.
// Photographs come nowhere near that, so past the blocks any file may state,
// an arithmetic-coded one must hold a byte for every 64 blocks (a bit for
// every 512 pixels of a component).
std::uint64_t minimumDataBytes(const jpeg_decompress_struct& info)
{
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    if (info.arith_code)
        return blocks > kBlocksAnyFileMayState ? (blocks - kBlocksAnyFileMayState) / kArithmeticBlocksPerByte : 0;
    return info.progressive_mode ? blocks / 8 : blocks / 4;
}

bool isCmyk(J_COLOR_SPACE space)
{
    return space == JCS_CMYK || space == JCS_YCCK;
}

} // namespace

bool decodeJpegFile(const FileReader& file, const DecodeRequest& request, DecodedPicture& picture,
                    StatusTemplate* status, Progress* progress)
{
    const std::uint64_t fileBytes = file.size();
    FileSource source;

    jpeg_decompress_struct info;
    DecoderErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    errors.progress = progress;
    errors.watcher = request.watcher;
    errors.progressManager.progress_monitor = onProgress;

    PixelData* volatile pixels = nullptr;
    if (setjmp(errors.jump)) {
        PixelData::Destroy(pixels);
        jpeg_destroy_decompress(&info);
        SetStatus(status, errors.code, "JPEG: " + errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(kMaximumCodecMemory);
    info.progress = &errors.progressManager;
    useFileSource(&info, source, file);
    jpeg_read_header(&info, TRUE);

    picture.width = info.image_width;
    picture.height = info.image_height;
    if (isCmyk(info.jpeg_color_space))
        picture.format = PixelFormat(kPixelTypeCMYK, 4, 8);
    else if (info.num_components == 1)
        picture.format = PixelFormat(kPixelTypeGray, 1, 8);
    else if (info.num_components == 3)
        picture.format = PixelFormat(kPixelTypeRGB, 3, 8);
    else
        picture.format = PixelFormat(kPixelTypeUnsupported, info.num_components, 8);

    if (request.depth == DecodeDepth::Header) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (std::uint64_t(info.image_width) * info.image_height > kMaximumImagePixels)
        failWith(reinterpret_cast<j_common_ptr>(&info), "the picture is too large", kStatusImageTooLarge);
    if (fileBytes < minimumDataBytes(info))
        failWith(reinterpret_cast<j_common_ptr>(&info), "the file is too short for the picture size it states");
    if (picture.format.Type() != kPixelTypeRGB && picture.format.Type() != kPixelTypeGray)
        failWith(reinterpret_cast<j_common_ptr>(&info), "only greyscale and colour pictures can be opened");

    const bool gray = picture.format.Type() == kPixelTypeGray;
    info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    const int layout = gray ? kSampleLayoutGray : kSampleLayoutRGBInterleaved;
    // The block the rows go into: `pixels` when the decode makes it, the watcher's otherwise.
    PixelData* volatile block = nullptr;
    if (request.depth == DecodeDepth::Full) {
        const int width = static_cast<int>(info.image_width);
        const int height = static_cast<int>(info.image_height);
        if (request.watcher)
            block = request.watcher->blockFor(width, height, layout);
        else
            block = pixels = PixelData::Create(kSampleTypeUInt8, layout, width, height);
        if (!block || block->IsInvalid())
            failWith(reinterpret_cast<j_common_ptr>(&info), "not enough memory for the picture");
        if (decodeJpegRuns(file, info, *CurrentTaskRunner(), *block, progress)) {
            jpeg_destroy_decompress(&info);
            if (request.watcher)
                request.watcher->rowsDecoded(height);
            picture.pixels = pixels;
            return true;
        }
    }
    if (request.depth == DecodeDepth::Reduced) {
        const int level = reductionLevelFor(info.image_width, info.image_height, request.minimumLongSide, 3);
        info.scale_num = 1;
        info.scale_denom = 1u << level;
    }
    jpeg_start_decompress(&info);
    if (!block) {
        block = pixels = PixelData::Create(kSampleTypeUInt8, layout, static_cast<int>(info.output_width),
                                           static_cast<int>(info.output_height));
        if (!block || block->IsInvalid())
            failWith(reinterpret_cast<j_common_ptr>(&info), "not enough memory for the picture");
    }
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = block->Row(static_cast<int>(first + i));
        jpeg_read_scanlines(&info, rows, count);
        if (request.watcher)
            request.watcher->rowsDecoded(static_cast<int>(info.output_scanline));
    }
    if (errors.damaged)
        failAsDamaged(reinterpret_cast<j_common_ptr>(&info));
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    picture.pixels = pixels;
    return true;
}

} // namespace Orvo
