#pragma once

#include "standalone/pixelDataPtr.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class CBaseProcessEngineTask;

// What renders bring back to the GUI thread. A render emits these on its
// pool thread; the engine receives them through queued connections, so the
// render never waits for the GUI thread, and they arrive in the order the
// render sent them. Lives on the GUI thread, as long as the engine.
class CRenderResults : public QObject
{
    Q_OBJECT

public:
    explicit CRenderResults(QObject* parent);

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
};
