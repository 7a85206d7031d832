/*
 * Decodes JPEG files on a thread of their own so that callers can use the image while rows arrive;
 * other formats are loaded whole at once. Start sniffs the file, launches the thread, waits until
 * the codec has made the image or the decode has ended, and then attaches metadata. Both threads
 * share the Decoding state under one mutex and condition variable: the image, the count of ready
 * rows, the end flag and any failure. WaitForRows blocks on that state. Destroying a PictureDecode
 * sets the stop flag and joins the thread before releasing the image.
 */
#include "Orvo/PictureDecode.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"
#include "Orvo/Progress.h"
#include "FileFormatSniffer.h"
#include "ImageLoading.h"
#include "codec/FileReader.h"
#include "codec/JpegDecoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace Orvo {

// The decode's thread makes the image once the file's header has passed its checks, and tells
// of its rows as they come; the last row is told only with the decode's verdict.
struct PictureDecode::Decoding : DecodeWatcher {
    // The state keeps its own PictureFile object for the thread to read from.
    Decoding(const PictureFile& opened, const Progress* cancelling) : file(opened), cancelledBy(cancelling) {}

    ~Decoding() override
    {
        // Setting stopping makes stopped() true so a codec that checks it can end early; join then
        // waits for decode() to return before any member is destroyed.
        stopping = true;
        if (thread.joinable())
            thread.join();
        // The image's reference is dropped only after the thread can no longer touch it.
        if (image)
            image->Release();
    }

    // The codec calls this once the header passes its checks. The image is made with the returned
    // block, so rows the codec writes show in the image. A null return, when no valid block can be
    // made, leaves no image.
    PixelData* blockFor(int width, int height, int layout) override
    {
        PixelData* block = PixelData::Create(kSampleTypeUInt8, layout, width, height);
        if (!block || block->IsInvalid()) {
            PixelData::Destroy(block);
            return nullptr;
        }
        const PixelFormat format =
            layout == kSampleLayoutGray ? PixelFormat(kPixelTypeGray, 1, 8) : PixelFormat(kPixelTypeRGB, 3, 8);
        const unsigned int w = static_cast<unsigned int>(width);
        const unsigned int h = static_cast<unsigned int>(height);
        Image* made = new Image(block, format, w, h, w, h);
        {
            std::lock_guard<std::mutex> lock(mutex);
            image = made;
        }
        // Wakes Start, which waits for either an image or the end of the decode.
        changed.notify_all();
        return block;
    }

    void rowsDecoded(int end) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The last row is held back: with a height of 100, an end of 100 is stored as 99, so
            // WaitForRows(100) waits for decode's verdict.
            readyRows = std::min(end, static_cast<int>(image->Height()) - 1);
        }
        changed.notify_all();
    }

    // Called from the codec thread; both the stop flag and the Progress cancel flag are atomics.
    bool stopped() const override { return stopping || (cancelledBy && cancelledBy->IsCancelled()); }

    void decode()
    {
        const FileReader& reader = file.GetReader();
        DecodeRequest request;
        request.watcher = this;
        DecodedPicture picture;
        StatusTemplate outcome;
        // The request keeps its default depth, and the watcher is what ties the codec to this
        // state.
        const bool decoded = decodeJpegFile(reader, request, picture, &outcome, nullptr);
        // Whatever the codec made of a failed read, the file is what failed.
        const bool held = reader.readsHeld(&outcome);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
            // Success marks every row ready at once. A failure leaves readyRows where it was and
            // records the reason.
            if (decoded && held)
                readyRows = static_cast<int>(image->Height());
            else
                failure = outcome;
        }
        changed.notify_all();
    }

    const PictureFile file;
    const Progress* const cancelledBy;
    std::atomic<bool> stopping{false};

    std::mutex mutex;
    std::condition_variable changed;
    Image* image = nullptr;
    int readyRows = 0;
    bool ended = false;
    StatusTemplate failure;
    std::thread thread;
};

PictureDecode::PictureDecode(std::unique_ptr<Decoding> decoding) : m_decoding(std::move(decoding)) {}

PictureDecode::~PictureDecode() = default;

std::unique_ptr<PictureDecode> PictureDecode::Start(const PictureFile& file, const Dictionary& options,
                                                    StatusTemplate* status, const Progress* cancelledBy)
{
    if (!file.IsOpen()) {
        SetStatus(status, kStatusFileNotFound, "not opened: " + file.Path());
        return nullptr;
    }
    SetStatus(status, kStatusNone, std::string());
    auto decoding = std::make_unique<Decoding>(file, cancelledBy);
    // Only JPEG goes to the thread. Everything else, unknown formats included, is loaded whole
    // through LoadFullImage, which reports its own errors.
    if (sniffFileFormat(file.GetReader()) != kFileFormatJPEG) {
        decoding->image = LoadFullImage(file, kFileFormatUnknown, options, status);
        if (!decoding->image)
            return nullptr;
        // The image is complete, so it is marked as ended with all rows ready, and WaitForRows
        // never blocks on it.
        decoding->readyRows = static_cast<int>(decoding->image->Height());
        decoding->ended = true;
        return std::unique_ptr<PictureDecode>(new PictureDecode(std::move(decoding)));
    }
    try {
        // The thread gets a raw pointer to the state. The state's destructor joins the thread,
        // including when Start returns nullptr below and decoding is destroyed.
        decoding->thread = std::thread([state = decoding.get()] { state->decode(); });
    } catch (const std::system_error& error) {
        SetStatus(status, kStatusOutOfMemory, std::string("no thread for the decode: ") + error.what());
        return nullptr;
    }
    Image* image = nullptr;
    {
        std::unique_lock<std::mutex> lock(decoding->mutex);
        // Waking on ended as well keeps Start from waiting forever when a decode fails before
        // making an image.
        decoding->changed.wait(lock, [&] { return decoding->image || decoding->ended; });
        image = decoding->image;
        if (!image)
            SetStatus(status, decoding->failure.GetCode(), decoding->failure.GetMessage());
    }
    if (!image)
        return nullptr;
    // Pixels are marked as decoded, so a colour space is read even when EXIF data is not asked
    // for.
    attachMetadata(*image, file.GetReader(), kFileFormatJPEG, options, true);
    // A failed metadata read drops the whole decode; destroying decoding stops and joins the
    // thread.
    if (!file.GetReader().readsHeld(status))
        return nullptr;
    return std::unique_ptr<PictureDecode>(new PictureDecode(std::move(decoding)));
}

Image* PictureDecode::GetImage() const
{
    // Start returns only after image is set, so this is never null for an existing PictureDecode.
    return m_decoding->image;
}

bool PictureDecode::WaitForRows(int end, StatusTemplate* status)
{
    Decoding& decoding = *m_decoding;
    std::unique_lock<std::mutex> lock(decoding.mutex);
    // Returns true as soon as enough rows are ready, even before the decode ends. Once the decode
    // has ended with fewer rows, the recorded failure is given instead.
    decoding.changed.wait(lock, [&] { return decoding.readyRows >= end || decoding.ended; });
    if (decoding.readyRows >= end)
        return true;
    SetStatus(status, decoding.failure.GetCode(), decoding.failure.GetMessage());
    return false;
}

} // namespace Orvo
