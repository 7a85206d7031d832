#pragma once

#include "Orvo/PixelData.h"
#include "Orvo/PixelRows.h"
#include "geometry/Point.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvo {

// The rows of a picture that is rendered band by band while a save reads it: the bands go into a
// ring of a few band buffers, and a band is rendered into its buffer only once the reader has
// released the rows the buffer held before. So the renderer runs ahead of the reader by the ring
// and no further, and the picture is never held whole. One thread renders, another reads, and
// the reader may have the rows it waited for read on further threads.
class BandRing : public PixelRows {
public:
    // RGB rows of `sampleType` samples, in bands of `bandRows` rows, `ringBands` buffers.
    BandRing(int width, int height, int sampleType, int bandRows, int ringBands);

    // False when the buffers could not be had.
    bool isValid() const;
    int bandCount() const { return (m_height + m_bandRows - 1) / m_bandRows; }
    // The rows of band `band`, in pixels of the picture.
    Render::PixelRect bandRect(int band) const;

    // The renderer's side. The block band `band` is rendered into, of the band's size, once the
    // reader is done with what its buffer held; null when the reader reads no more.
    PixelData* bufferFor(int band);
    // The band's rows may be read.
    void publish(int band);
    // No further rows come; the reader's wait fails with this status.
    void fail(int code, const std::string& message);

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int ChannelCount() const override { return 3; }
    int BytesPerSample() const override;
    bool WaitForRows(int end, StatusTemplate* status) override;
    int ReadyRows() override;
    const unsigned char* Row(int y) const override;
    void ReleaseRows(int end) override;
    void EndReading() override;

private:
    using Block = std::unique_ptr<PixelData, void (*)(PixelData*)>;

    const int m_width;
    const int m_height;
    const int m_bandRows;
    std::vector<Block> m_buffers;
    // A view of the last band's rows when that band is shorter than the others.
    Block m_shortBand;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_readyRows = 0;
    int m_releasedRows = 0;
    bool m_readingEnded = false;
    StatusTemplate m_failure;
};

} // namespace Orvo
