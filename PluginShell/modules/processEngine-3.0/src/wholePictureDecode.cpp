/*
 * Decodes a whole picture on a thread started in the constructor. The thread stores the image and
 * status, then queues `ended` to the receiver. takeImage hands the image over, and the destructor
 * cancels, joins and releases any image nobody took. The threadCheck release and acquire pair
 * marks for the sanitizer the order that the queued call and the join give.
 */
#include "wholePictureDecode.h"

#include "threadChecking.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"

#include <QMetaObject>
#include <QObject>

CWholePictureDecode::CWholePictureDecode(const Orvo::PictureFile& file, Orvo::FileFormat format,
                                         const Orvo::Dictionary& options, QObject* receiver,
                                         std::function<void()> ended)
    : m_thread(&CWholePictureDecode::decode, this, file, format, options, receiver, std::move(ended))
{
}

CWholePictureDecode::~CWholePictureDecode()
{
    // Cancel comes before the join, so the join does not wait for the whole decode.
    m_progress.Cancel();
    m_thread.join();
    threadCheckAcquire(this);
    if (m_image)
        m_image->Release();
}

void CWholePictureDecode::decode(const Orvo::PictureFile& file, Orvo::FileFormat format,
                                 const Orvo::Dictionary& options, QObject* receiver,
                                 const std::function<void()>& ended)
{
    m_image = Orvo::LoadFullImage(file, format, options, &m_status, &m_progress);
    threadCheckRelease(this);
    QMetaObject::invokeMethod(receiver, ended, Qt::QueuedConnection);
}

Orvo::Image* CWholePictureDecode::takeImage(Orvo::StatusTemplate* status)
{
    threadCheckAcquire(this);
    *status = m_status;
    Orvo::Image* image = m_image;
    m_image = nullptr;
    return image;
}
