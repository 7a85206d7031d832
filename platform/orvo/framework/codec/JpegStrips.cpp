#include "codec/JpegStrips.h"

#include "save/FileSink.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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

// The strips of one file, encoded by workers in any order and written by the caller in order.
class StripWriting {
public:
    StripWriting(const JpegRun& run, const JpegStripLayout& layout)
        : m_run(run), m_layout(layout), m_files(std::size_t(layout.count)), m_done(std::size_t(layout.count), 0)
    {
    }

    // A worker: encodes strips until none is left or the writing stopped.
    void encodeStrips()
    {
        for (;;) {
            const int strip = m_next.fetch_add(1);
            if (strip >= m_layout.count || stopped())
                return;
            MemoryDestination destination{};
            // The first strip starts with the segments.
            destination.segmentBytes = strip == 0 ? m_run.segments.byteCount() : 0;
            destination.manager.init_destination = startMemory;
            destination.manager.empty_output_buffer = growMemory;
            destination.manager.term_destination = endMemory;
            const int first = strip * m_layout.rowsPerStrip;
            const int count = std::min(m_layout.rowsPerStrip, m_run.pixels.Height() - first);
            StatusTemplate status;
            const bool encoded = compressRows(m_run, first, count, m_layout.restartInterval, strip == 0, false,
                                              destination.manager, &status);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (encoded && layoutOf(destination.bytes).scanData == 0)
                status.Set(kStatusWriteError, "JPEG: a strip came out in an unexpected form");
            if (status.IsError()) {
                stopWith(status);
                return;
            }
            m_files[std::size_t(strip)] = std::move(destination.bytes);
            m_done[std::size_t(strip)] = 1;
            m_changed.notify_all();
        }
    }

    // The caller: puts the strips into the sink in order as they come.
    bool writeStrips(FileSink& sink)
    {
        for (int strip = 0; strip < m_layout.count; ++strip) {
            std::vector<JOCTET> file;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_done[std::size_t(strip)] || m_failure.IsError(); });
                if (m_failure.IsError())
                    return false;
                file.swap(m_files[std::size_t(strip)]);
            }
            if (!writeStrip(strip, file, sink)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                stopWith(StatusTemplate(kStatusWriteError, "JPEG: the file could not be written"));
                return false;
            }
            m_run.pixels.ReleaseRows(std::min(m_run.pixels.Height(), (strip + 1) * m_layout.rowsPerStrip));
        }
        const JOCTET end[] = {kMarker, kEndOfImage};
        if (sink.Put(end, sizeof end))
            return true;
        std::lock_guard<std::mutex> lock(m_mutex);
        stopWith(StatusTemplate(kStatusWriteError, "JPEG: the file could not be written"));
        return false;
    }

    void stop(const StatusTemplate& status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stopWith(status);
    }

    StatusTemplate failure()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

private:
    bool stopped()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure.IsError();
    }

    // Under m_mutex: the first failure is the one told.
    void stopWith(const StatusTemplate& status)
    {
        if (!m_failure.IsError())
            m_failure = status;
        m_changed.notify_all();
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
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::vector<JOCTET>> m_files;
    std::vector<char> m_done;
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

bool encodeJpegStrips(const JpegRun& run, const JpegStripLayout& layout, int threads, FileSink& sink,
                      StatusTemplate* status)
{
    StripWriting writing(run, layout);
    std::vector<std::thread> workers;
    try {
        for (int i = 0; i < std::clamp(threads, 1, layout.count); ++i)
            workers.emplace_back([&writing] { writing.encodeStrips(); });
    } catch (const std::system_error& error) {
        writing.stop(StatusTemplate(kStatusOutOfMemory, std::string("JPEG: no thread to encode on: ") + error.what()));
    }
    const bool written = !workers.empty() && writing.writeStrips(sink);
    // Workers waiting for rows that will not be read any more are let go.
    if (!written)
        run.pixels.EndReading();
    for (std::thread& worker : workers)
        worker.join();
    if (!written)
        SetStatus(status, writing.failure().GetCode(), writing.failure().GetMessage());
    return written;
}

} // namespace Orvo
