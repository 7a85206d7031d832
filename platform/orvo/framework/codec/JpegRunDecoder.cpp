#include "codec/JpegRunDecoder.h"

#include "Orvo/Progress.h"
#include "codec/FileReader.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace Orvo {

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;
constexpr unsigned char kStartOfFrame = 0xC0;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;
// Runs each thread should have at least, for the extra runs above and below to stay cheap.
constexpr int kRunsPerShare = 4;

using Bytes = std::vector<unsigned char>;

// Where the file's SOF0 states the height and where its scan data start (past the SOS segment);
// zeros when the file is not laid out so.
struct FileLayout {
    std::size_t heightField = 0;
    std::size_t scanData = 0;
};

FileLayout layoutOf(const Bytes& file)
{
    FileLayout layout;
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == kMarker) {
        const unsigned char marker = file[at + 1];
        const std::size_t length = std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (marker == kStartOfFrame)
            layout.heightField = at + 5;
        if (marker == kStartOfScan) {
            layout.scanData = at + 2 + length;
            return layout.heightField > 0 && layout.scanData <= file.size() ? layout : FileLayout{};
        }
        at += 2 + length;
    }
    return {};
}

// The runs of the scan: run i is the bytes [starts[i], ends[i]) of entropy-coded data. Empty
// when the data hold anything but restart markers in order and one end of image.
struct Runs {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
};

Runs runsOf(const Bytes& file, std::size_t scanData)
{
    Runs runs;
    runs.starts.push_back(scanData);
    unsigned char expected = kFirstRestart;
    for (std::size_t at = scanData; at + 1 < file.size(); ++at) {
        const void* next = std::memchr(file.data() + at, kMarker, file.size() - 1 - at);
        if (!next)
            break;
        at = std::size_t(static_cast<const unsigned char*>(next) - file.data());
        if (file[at + 1] == 0x00)
            continue;
        const unsigned char marker = file[at + 1];
        if (marker == kEndOfImage) {
            runs.ends.push_back(at);
            return runs;
        }
        if (marker != expected)
            return {};
        runs.ends.push_back(at);
        runs.starts.push_back(at + 2);
        expected = expected == kLastRestart ? kFirstRestart : static_cast<unsigned char>(expected + 1);
        ++at;
    }
    return {};
}

// A JPEG file of runs first .. last - 1 alone: the header with the height of their rows, their
// data with restart markers numbered from the first again, and the end of image.
Bytes fileOfRuns(const Bytes& file, const FileLayout& layout, const Runs& runs, int first, int last, int rows)
{
    Bytes part(file.begin(), file.begin() + std::ptrdiff_t(layout.scanData));
    part[layout.heightField] = static_cast<unsigned char>(rows >> 8);
    part[layout.heightField + 1] = static_cast<unsigned char>(rows & 0xFF);
    for (int run = first; run < last; ++run) {
        if (run > first) {
            part.push_back(kMarker);
            part.push_back(static_cast<unsigned char>(kFirstRestart + (run - first - 1) % 8));
        }
        part.insert(part.end(), file.begin() + std::ptrdiff_t(runs.starts[std::size_t(run)]),
                    file.begin() + std::ptrdiff_t(runs.ends[std::size_t(run)]));
    }
    part.push_back(kMarker);
    part.push_back(kEndOfImage);
    return part;
}

struct QuietErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool reported = false;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->jump, 1);
}

// Any warning at all makes the part fail: the whole decode then tells what it means.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        reinterpret_cast<QuietErrors*>(info->err)->reported = true;
}

// Decodes a part's file; its rows from `skipped` on, `kept` of them, go to the picture from
// row `top`. The libjpeg part; may longjmp, so it creates nothing with a destructor.
bool decodePart(jpeg_decompress_struct& info, QuietErrors& errors, const Bytes& part, J_COLOR_SPACE colour,
                int skipped, int kept, int top, PixelData& pixels, JSAMPROW discarded)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, part.data(), static_cast<unsigned long>(part.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = colour;
    jpeg_start_decompress(&info);
    if (info.output_width != JDIMENSION(pixels.Width()))
        return false;
    while (info.output_scanline < info.output_height && !errors.reported) {
        const int y = int(info.output_scanline);
        JSAMPROW row = y >= skipped && y < skipped + kept ? pixels.Row(top + y - skipped) : discarded;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (errors.reported || int(info.output_scanline) < skipped + kept)
        return false;
    jpeg_abort_decompress(&info);
    return !errors.reported;
}

bool decodeShare(const Bytes& file, const FileLayout& layout, const Runs& runs, int firstRun, int lastRun,
                 int runRows, J_COLOR_SPACE colour, PixelData& pixels)
{
    const int runCount = int(runs.starts.size());
    const int from = std::max(0, firstRun - 1);
    const int to = std::min(runCount, lastRun + 1);
    const int top = firstRun * runRows;
    const int kept = std::min(pixels.Height(), lastRun * runRows) - top;
    const int rows = std::min(pixels.Height(), to * runRows) - from * runRows;
    const Bytes part = fileOfRuns(file, layout, runs, from, to, rows);
    std::vector<unsigned char> discarded(std::size_t(pixels.Width()) * pixels.BytesPerPixel());
    jpeg_decompress_struct info{};
    QuietErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    const bool decoded =
        decodePart(info, errors, part, colour, (firstRun - from) * runRows, kept, top, pixels, discarded.data());
    jpeg_destroy_decompress(&info);
    return decoded;
}

Bytes fileBytes(const FileReader& file)
{
    Bytes bytes(std::size_t(file.size()));
    if (!file.readExactly(0, bytes.size(), bytes.data()))
        return {};
    return bytes;
}

// Rows of the picture in one restart interval, or 0 when intervals do not end at MCU rows.
int rowsPerRun(const jpeg_decompress_struct& header)
{
    const bool oneComponent = header.num_components == 1;
    const int mcuWidth = oneComponent ? DCTSIZE : header.max_h_samp_factor * DCTSIZE;
    const int mcuHeight = oneComponent ? DCTSIZE : header.max_v_samp_factor * DCTSIZE;
    const unsigned mcusAcross = (header.image_width + unsigned(mcuWidth) - 1) / unsigned(mcuWidth);
    if (header.restart_interval == 0 || header.restart_interval % mcusAcross != 0)
        return 0;
    return int(header.restart_interval / mcusAcross) * mcuHeight;
}

} // namespace

bool decodeJpegRuns(const FileReader& source, const jpeg_decompress_struct& header, int threads, PixelData& pixels,
                    Progress* progress)
{
    if (header.progressive_mode || header.arith_code || threads < 2)
        return false;
    const int runRows = rowsPerRun(header);
    if (runRows == 0 || (int(header.image_height) + runRows - 1) / runRows < 2 * kRunsPerShare)
        return false;
    const Bytes file = fileBytes(source);
    const FileLayout layout = layoutOf(file);
    if (layout.scanData == 0)
        return false;
    const Runs runs = runsOf(file, layout.scanData);
    const int runCount = int(runs.starts.size());
    if (runs.ends.size() != runs.starts.size() || runCount != (int(header.image_height) + runRows - 1) / runRows)
        return false;

    const int shares = std::min(threads, runCount / kRunsPerShare);
    const J_COLOR_SPACE colour = header.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    std::atomic<bool> failed{false};
    std::atomic<int> done{0};
    const auto decodeOne = [&](int share) {
        const int firstRun = runCount * share / shares;
        const int lastRun = runCount * (share + 1) / shares;
        if (failed || (progress && progress->IsCancelled()) ||
            !decodeShare(file, layout, runs, firstRun, lastRun, runRows, colour, pixels))
            failed = true;
        if (progress)
            progress->SetFraction(double(++done) / shares);
    };
    std::vector<std::thread> workers;
    try {
        for (int share = 1; share < shares; ++share)
            workers.emplace_back(decodeOne, share);
    } catch (const std::system_error&) {
        failed = true;
    }
    decodeOne(0);
    for (std::thread& worker : workers)
        worker.join();
    return !failed && !(progress && progress->IsCancelled());
}

} // namespace Orvo
