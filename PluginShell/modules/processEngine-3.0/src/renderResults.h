#pragma once

#include "standalone/pixelDataPtr.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <mutex>
#include <utility>

class CBaseProcessEngineTask;
class QEvent;

// What renders bring back to the GUI thread. A render sends these from its
// pool thread; the engine receives them through queued connections, so the
// render never waits for the GUI thread, and they arrive in the order the
// render sent them. Lives on the GUI thread, as long as the engine.
//
// The GUI thread takes a result only once its sender has left the emit: all
// the sender did before and while sending (Qt's copies of the arguments
// among it) comes before the result is received, and after a task's last
// word its thread reaches neither this object nor the task again.
class CRenderResults : public QObject
{
    Q_OBJECT

public:
    explicit CRenderResults(QObject* parent);

    // Any thread but the GUI thread: emits `signal` with these values.
    template <class... Parameters, class... Values>
    void send(void (CRenderResults::*signal)(Parameters...), Values&&... values)
    {
        const std::lock_guard<std::mutex> sending(m_sending);
        (this->*signal)(std::forward<Values>(values)...);
    }

protected:
    bool event(QEvent* event) override;

signals:
    void sizeChanged(bool initial, QSize size);
    void previewRendered(bool initial, PixelDataPtr pixels, QSize fullSize);
    void regionRendered(bool initial, PixelDataPtr pixels, QRect rect, QSize visible);
    void loupeRendered(bool initial, PixelDataPtr pixels, QRect rect);
    void snapshotImageRendered(QString name, QImage image);
    void printImageRendered(QImage image);
    // The after preview's output parameters are stored in the session.
    void outputParametersChanged();
    // A file save or the host output has ended; true when a file was written.
    void saveEnded(bool saved);
    void rotationRendered();
    // A render failed that the views are told of.
    void renderFailed();
    // The task's last word: the queue counts it as ended and lets it go.
    void taskEnded(CBaseProcessEngineTask* task);

private:
    // Held by a sender for the whole emit, and taken by the GUI thread before it delivers a call.
    std::mutex m_sending;
};
