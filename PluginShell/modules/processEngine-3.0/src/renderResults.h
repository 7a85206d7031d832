#pragma once

#include "engineState.h"
#include "interfaces/processEngineTypes.h"
#include "standalone/pixelDataPtr.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <mutex>
#include <utility>
#include <vector>

class CBaseProcessEngineTask;
class QEvent;

// How a file save or the host output ended.
struct SaveOutcome
{
    // False for the host output.
    bool toFile = true;
    // A file was written.
    bool saved = false;
    // Why a file save wrote nothing.
    SaveFailures::SaveFailure failure = SaveFailures::None;
    // What a written file holds: the parameters and keystoning points it was rendered from.
    Orvo::Dictionary parameters;
    std::vector<NormalizedPoint> keystoningPoints;
    // The host output's pixels; null when it failed.
    PixelDataPtr hostOutput;
};
Q_DECLARE_METATYPE(SaveOutcome)

// What renders bring back to the GUI thread: each result carries what the
// render made, and the GUI thread stores what it keeps of it. A render sends
// these from its pool thread; the engine receives them through queued
// connections, so the render never waits for the GUI thread, and they
// arrive in the order the render sent them. Lives on the GUI thread, as long
// as the engine.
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
    // The output parameters of an after preview's render; `collected` is
    // false when there was no target to ask (the previous ones stay).
    void outputParametersChanged(bool collected, OrvoNS::Dictionary parameters);
    void saveEnded(SaveOutcome outcome);
    void rotationRendered();
    // A render failed that the views are told of.
    void renderFailed();
    // The task's last word: the queue counts it as ended and lets it go.
    void taskEnded(CBaseProcessEngineTask* task);

private:
    // Held by a sender for the whole emit, and taken by the GUI thread before it delivers a call.
    std::mutex m_sending;
};
