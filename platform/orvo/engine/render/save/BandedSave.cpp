/*
 * Runs a save as two threads over a BandRing. The calling thread renders bands into the ring,
 * while an encoder thread reads them through the PixelRows interface and writes the file. A render
 * failure or a cancellation reaches the encoder through the ring's failure status. The encoder's
 * own status is returned once its thread has been joined.
 */
#include "save/BandedSave.h"

#include "Orvo/PixelRows.h"
#include "Orvo/Progress.h"
#include "save/BandRing.h"

#include <system_error>
#include <thread>

namespace Orvo {

namespace {

// Renders every band into the ring until the picture is done, the reader stops reading, a band
// fails or the progress is cancelled; the reader hears of a failure or cancellation through
// the ring.
void renderBands(BandRing& ring, const BandRenderer& renderBand, Progress* progress)
{
    const int bands = ring.bandCount();
    for (int band = 0; band < bands; ++band) {
        PixelData* block = ring.bufferFor(band);
        if (!block)
            return;
        // Checked after the buffer is free, so a cancellation during that wait stops the save
        // before another band is rendered.
        if (progress && progress->IsCancelled()) {
            ring.fail(kStatusCancelled, "the save was cancelled");
            return;
        }
        std::string failure;
        if (!renderBand(ring.bandRect(band), *block, &failure)) {
            if (progress && progress->IsCancelled())
                ring.fail(kStatusCancelled, "the save was cancelled");
            else
                ring.fail(kStatusRenderFailed, "the picture could not be rendered: " + failure);
            return;
        }
        ring.publish(band);
        if (progress)
            progress->SetFraction(double(band + 1) / bands);
    }
}

} // namespace

bool saveRenderedBands(int width, int height, int bandRows, int ringBands, int sampleType,
                       const BandRenderer& renderBand, const BandedSaveFile& file, const SinkMaker& sinkFor,
                       Progress* progress, StatusTemplate* status)
{
    BandRing ring(width, height, sampleType, bandRows, ringBands);
    if (!ring.isValid()) {
        SetStatus(status, kStatusOutOfMemory, "no memory for the rendered bands");
        return false;
    }
    bool saved = false;
    StatusTemplate saveStatus;
    std::thread encoder;
    try {
        encoder = std::thread([&] {
            saved = savePixelRowsFile(ring, file.exif, file.colorSpace, file.path, file.format, file.options,
                                      &saveStatus, sinkFor);
        });
    } catch (const std::system_error& error) {
        SetStatus(status, kStatusOutOfMemory, std::string("no thread for the encoder: ") + error.what());
        return false;
    }
    try {
        renderBands(ring, renderBand, progress);
    } catch (...) {
        // The ring is failed first so that the encoder's wait for rows returns and the join cannot
        // block. The join is needed because the encoder refers to locals of this frame.
        ring.fail(kStatusRenderFailed, "the render was interrupted");
        encoder.join();
        throw;
    }
    encoder.join();
    SetStatus(status, saveStatus.GetCode(), saveStatus.GetMessage());
    return saved;
}

} // namespace Orvo
