#include "codec/JpegStrips.h"

#include "Orvo/TaskRunner.h"
#include "save/FileSink.h"

#include <algorithm>
#include <mutex>

#include <jerror.h>

namespace Orvo {

namespace {

// Rows a strip holds at most: a band of a streamed save (eight rows of tiles) makes a strip for
// each of four threads, and a strip's own file stays small.
constexpr int kStripRows = 128;
// The longest restart interval a DRI segment can state.
constexpr int kMaximumRestartInterval = 65535;
constexpr JOCTET kMarker = 0xFF;
constexpr JOCTET kFirstRestartMarker = 0xD0;
constexpr JOCTET kStartOfFrame = 0xC0;
constexpr JOCTET kStartOfScan = 0xDA;
constexpr JOCTET kEndOfImage = 0xD9;

// A libjpeg destination that keeps the bytes in memory. Its buffer has room for `segmentBytes`
// of segments and for the coded rows, which it doubles as they need: the segments, whose
// profile may be tens of megabytes, are never doubled with them.
struct MemoryDestination {
    jpeg_destination_mgr manager;
    std::vector<JOCTET> bytes;
    std::size_t segmentBytes;
};

constexpr std::size_t kFirstRowsRoom = 1 << 16;

MemoryDestination& memoryOf(j_compress_ptr info)
{
    return *reinterpret_cast<MemoryDestination*>(info->dest);
}

void startMemory(j_compress_ptr info)
{
    MemoryDestination& destination = memoryOf(info);
    destination.bytes.resize(destination.segmentBytes + kFirstRowsRoom);
    destination.manager.next_output_byte = destination.bytes.data();
    destination.manager.free_in_buffer = destination.bytes.size();
}

boolean growMemory(j_compress_ptr info)
{
    MemoryDestination& destination = memoryOf(info);
    const std::size_t used = destination.bytes.size();
    bool grown = true;
    try {
        destination.bytes.resize(used + std::max(used - destination.segmentBytes, kFirstRowsRoom));
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    destination.manager.next_output_byte = destination.bytes.data() + used;
    destination.manager.free_in_buffer = destination.bytes.size() - used;
    return TRUE;
}

void endMemory(j_compress_ptr info)
{
    MemoryDestination& destination = memoryOf(info);
    destination.bytes.resize(destination.bytes.size() - destination.manager.free_in_buffer);
}

// Where a strip's own file puts its picture height (in its SOF0 segment) and its scan data (past
// its SOS segment); zeros when the file is not laid out as libjpeg writes baseline files.
struct StripFileLayout {
    std::size_t heightField = 0;
    std::size_t scanData = 0;
};

StripFileLayout layoutOf(const std::vector<JOCTET>& file)
{
    StripFileLayout layout;
    std::size_t at = 2; // past SOI
    while (at + 4 <= file.size() && file[at] == kMarker) {
        const JOCTET marker = file[at + 1];
        const std::size_t length = std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (marker == kStartOfFrame)
            layout.heightField = at + 5;
        if (marker == kStartOfScan) {
            layout.scanData = at + 2 + length;
            break;
        }
        at += 2 + length;
    }
    const bool whole = layout.heightField > 0 && layout.scanData + 2 <= file.size() &&
                       file[file.size() - 2] == kMarker && file[file.size() - 1] == kEndOfImage;
    return whole ? layout : StripFileLayout{};
}

// The strips of one file: encoded a batch at a time on the runner's threads, each batch the
// strips whose rows are all there to read, and written in order by the calling thread, which
// then lets their rows go. No task waits for rows, so the runner's threads stay free for the
// work that makes them.
class StripWriting {
public:
    StripWriting(const JpegRun& run, const JpegStripLayout& layout)
        : m_run(run), m_layout(layout), m_files(std::size_t(layout.count))
    {
    }

    bool write(TaskRunner& runner, FileSink& sink, StatusTemplate* status)
    {
        for (int next = 0; next < m_layout.count;) {
            StatusTemplate rowsStatus;
            if (!m_run.pixels.WaitForRows(stripEnd(next), &rowsStatus))
                return fail(rowsStatus, status);
            const int readyRows = m_run.pixels.ReadyRows();
            int end = next + 1;
            while (end < m_layout.count && stripEnd(end) <= readyRows)
                ++end;
            runner.ParallelFor(std::size_t(end - next), [&](std::size_t i) { encodeStrip(next + int(i)); });
            if (m_failure.IsError())
                return fail(m_failure, status);
            for (; next < end; ++next) {
                if (!writeStrip(next, m_files[std::size_t(next)], sink))
                    return fail(StatusTemplate(kStatusWriteError, "JPEG: the file could not be written"), status);
                std::vector<JOCTET>().swap(m_files[std::size_t(next)]);
                m_run.pixels.ReleaseRows(stripEnd(next));
            }
        }
        const JOCTET end[] = {kMarker, kEndOfImage};
        if (sink.Put(end, sizeof end))
            return true;
        return fail(StatusTemplate(kStatusWriteError, "JPEG: the file could not be written"), status);
    }

private:
    // The row past the strip's last.
    int stripEnd(int strip) const { return std::min(m_run.pixels.Height(), (strip + 1) * m_layout.rowsPerStrip); }

    static bool fail(const StatusTemplate& failure, StatusTemplate* status)
    {
        SetStatus(status, failure.GetCode(), failure.GetMessage());
        return false;
    }

    // A task: the strip's own file into m_files; the first failure is the one kept.
    void encodeStrip(int strip)
    {
        MemoryDestination destination{};
        // The first strip starts with the segments.
        destination.segmentBytes = strip == 0 ? m_run.segments.byteCount() : 0;
        destination.manager.init_destination = startMemory;
        destination.manager.empty_output_buffer = growMemory;
        destination.manager.term_destination = endMemory;
        const int first = strip * m_layout.rowsPerStrip;
        StatusTemplate status;
        const bool encoded = compressRows(m_run, first, stripEnd(strip) - first, m_layout.restartInterval,
                                          strip == 0, false, destination.manager, &status);
        if (encoded && layoutOf(destination.bytes).scanData == 0)
            status.Set(kStatusWriteError, "JPEG: a strip came out in an unexpected form");
        std::lock_guard<std::mutex> lock(m_mutex);
        if (status.IsError() && !m_failure.IsError())
            m_failure = status;
        m_files[std::size_t(strip)] = std::move(destination.bytes);
    }

    // The first strip's file up to its scan data (its height made the picture's), then each
    // strip's scan data, the strips after the first behind the restart marker that starts them.
    bool writeStrip(int strip, std::vector<JOCTET>& file, FileSink& sink) const
    {
        const StripFileLayout layout = layoutOf(file);
        const std::size_t dataEnd = file.size() - 2;
        if (strip == 0) {
            const auto height = static_cast<unsigned>(m_run.pixels.Height());
            file[layout.heightField] = JOCTET(height >> 8);
            file[layout.heightField + 1] = JOCTET(height & 0xFF);
            return sink.Put(file.data(), dataEnd);
        }
        const JOCTET restart[] = {kMarker, JOCTET(kFirstRestartMarker + (strip - 1) % 8)};
        return sink.Put(restart, sizeof restart) &&
               sink.Put(file.data() + layout.scanData, dataEnd - layout.scanData);
    }

    const JpegRun& m_run;
    const JpegStripLayout m_layout;
    std::vector<std::vector<JOCTET>> m_files;
    std::mutex m_mutex;
    StatusTemplate m_failure;
};

} // namespace

JpegStripLayout jpegStripLayout(const JpegRun& run)
{
    const int mcuSize = keepsFullColour(run) ? DCTSIZE : 2 * DCTSIZE;
    const int mcusAcross = (run.pixels.Width() + mcuSize - 1) / mcuSize;
    const int mcuRows = std::clamp(kStripRows / mcuSize, 1, std::max(1, kMaximumRestartInterval / mcusAcross));
    JpegStripLayout layout;
    layout.rowsPerStrip = mcuRows * mcuSize;
    layout.count = (run.pixels.Height() + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
    layout.restartInterval = layout.count > 1 ? unsigned(mcusAcross * mcuRows) : 0u;
    return layout;
}

bool encodeJpegStrips(const JpegRun& run, const JpegStripLayout& layout, TaskRunner& runner, FileSink& sink,
                      StatusTemplate* status)
{
    StripWriting writing(run, layout);
    return writing.write(runner, sink, status);
}

} // namespace Orvo
