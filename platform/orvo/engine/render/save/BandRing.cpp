/*
 * Keeps a renderer and a reader in step over a ring of band buffers. The renderer blocks in
 * bufferFor until the reader has released the band the buffer last held, and publishes each band
 * it finishes. The reader blocks in WaitForRows until its rows are published or the render fails,
 * or reading ends. One mutex guards the counters, and one condition variable wakes both sides.
 */
#include "save/BandRing.h"

#include <algorithm>

namespace Orvo {

BandRing::BandRing(int width, int height, int sampleType, int bandRows, int ringBands)
    : m_width(width), m_height(height), m_bandRows(bandRows), m_shortBand(nullptr, &PixelData::Destroy)
{
    // No more buffers than bands, so a short picture allocates none it cannot use.
    const int buffers = std::min(ringBands, bandCount());
    for (int i = 0; i < buffers; ++i)
        m_buffers.emplace_back(PixelData::Create(sampleType, kSampleLayoutRGBInterleaved, width, bandRows),
                               &PixelData::Destroy);
}

bool BandRing::isValid() const
{
    if (m_width <= 0 || m_height <= 0 || m_bandRows <= 0 || m_buffers.empty())
        return false;
    return std::all_of(m_buffers.begin(), m_buffers.end(),
                       [](const Block& buffer) { return buffer && !buffer->IsInvalid(); });
}

Render::PixelRect BandRing::bandRect(int band) const
{
    const int top = band * m_bandRows;
    // The last band holds the remainder: a height of 1000 in bands of 256 rows gives band 3 a top
    // of 768 and a height of 232.
    return {0, top, m_width, std::min(m_bandRows, m_height - top)};
}

PixelData* BandRing::bufferFor(int band)
{
    // Bottom row of the band this buffer held before: with 3 buffers, band 5 reuses buffer 2 and
    // waits until rows up to 3 * bandRows are released. For the first bands the value is zero or
    // less, so nothing waits.
    const int reusedFrom = (band - int(m_buffers.size()) + 1) * m_bandRows;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_readingEnded || m_releasedRows >= reusedFrom; });
        if (m_readingEnded)
            return nullptr;
    }
    PixelData& buffer = *m_buffers[std::size_t(band) % m_buffers.size()];
    const Render::PixelRect rect = bandRect(band);
    if (rect.height == m_bandRows)
        return &buffer;
    void* const planes[] = {buffer.Buffer()};
    // A non-owning view of the buffer's first rows, with the buffer's stride, so the short last
    // band is rendered at its own size into the same memory.
    m_shortBand.reset(PixelData::CreateNoOwnership(planes, 1, buffer.SampleType(), kSampleLayoutRGBInterleaved,
                                                   m_width, rect.height, buffer.Stride()));
    return m_shortBand.get();
}

void BandRing::publish(int band)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readyRows = bandRect(band).bottom();
    }
    m_changed.notify_all();
}

void BandRing::fail(int code, const std::string& message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failure.Set(code, message);
    }
    m_changed.notify_all();
}

int BandRing::BytesPerSample() const
{
    return m_buffers.front()->BytesPerSample();
}

bool BandRing::WaitForRows(int end, StatusTemplate* status)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_readyRows >= end || m_failure.IsError() || m_readingEnded; });
    // Published rows are checked first, so rows that were ready before a failure or an end still
    // count as ready.
    if (m_readyRows >= end)
        return true;
    if (m_failure.IsError())
        SetStatus(status, m_failure.GetCode(), m_failure.GetMessage());
    else
        SetStatus(status, kStatusCancelled, "the rows are read no more");
    return false;
}

int BandRing::ReadyRows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readyRows;
}

const unsigned char* BandRing::Row(int y) const
{
    // Reads without the lock: the row must lie in a waited-for band not yet released, and
    // bufferFor keeps the renderer off such a buffer.
    return m_buffers[std::size_t(y / m_bandRows) % m_buffers.size()]->Row(y % m_bandRows);
}

void BandRing::ReleaseRows(int end)
{
    bool freesBuffer = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        freesBuffer = end / m_bandRows != m_releasedRows / m_bandRows;
        m_releasedRows = std::max(m_releasedRows, end);
    }
    // The renderer waits for whole bands only.
    if (freesBuffer)
        m_changed.notify_all();
}

void BandRing::EndReading()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingEnded = true;
    }
    m_changed.notify_all();
}

} // namespace Orvo
