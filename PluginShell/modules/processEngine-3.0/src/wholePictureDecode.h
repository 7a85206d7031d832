#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "Orvo/ImageIO.h"
#include "Orvo/Progress.h"
#include "Orvo/Status.h"

#include <functional>
#include <thread>

class QObject;

namespace Orvo {
class Image;
} // namespace Orvo

// The whole picture of a file, decoded on a thread of its own while the
// picture opened from a reduced decode of it is already shown. It is read
// from the file that the reduced decode read, opened once for both: a file
// given the same path meanwhile is not the picture's, and a file written to
// meanwhile fails the decode. Going away
// cancels a decode under way, waits for its thread and releases a picture
// nobody took.
class CWholePictureDecode
{
public:
    // Starts the decode; once it has ended, `ended` is queued to the thread
    // of `receiver` (and dropped with the receiver).
    CWholePictureDecode(const Orvo::PictureFile& file, Orvo::FileFormat format, const Orvo::Dictionary& options,
                        QObject* receiver, std::function<void()> ended);
    ~CWholePictureDecode();
    CWholePictureDecode(const CWholePictureDecode&) = delete;
    CWholePictureDecode& operator=(const CWholePictureDecode&) = delete;

    // Once `ended` came: the decoded picture, now the caller's to release;
    // null when the decode failed, `status` then says why.
    Orvo::Image* takeImage(Orvo::StatusTemplate* status);

private:
    void decode(const Orvo::PictureFile& file, Orvo::FileFormat format, const Orvo::Dictionary& options,
                QObject* receiver, const std::function<void()>& ended);

    Orvo::Progress m_progress;
    // Written by the decoding thread before it announces its end.
    Orvo::StatusTemplate m_status;
    Orvo::Image* m_image = nullptr;
    std::thread m_thread;
};
