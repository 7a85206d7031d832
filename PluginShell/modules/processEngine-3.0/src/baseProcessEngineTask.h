#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Progress.h"
#include "interfaces/processEngineTypes.h"
#include "standalone/orvoImageProxy.h"
#include "standalone/pixelDataPtr.h"

#include <QObject>
#include <QRect>
#include <QRunnable>
#include <QSize>
#include <QVector>

#include <functional>

namespace Orvo {
class Target;
} // namespace Orvo

class CProcessEngine;

// One render of the process engine, queued on the GUI thread and run once on
// a thread of Qt's global pool: it prepares its parameters, renders the
// whole output or a region of it at its scale under the engine's render
// mutex, and hands the pixels to the GUI thread through blocking queued
// invocations of the engine's signals.
class CBaseProcessEngineTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    // Stamps the output colour profile on the engine's parameters (GUI thread).
    CBaseProcessEngineTask(CProcessEngine* engine, int scale, const QRect& rect);
    ~CBaseProcessEngineTask() override;

    // Pool thread: the render, then the queue hears that the task ended.
    void run() final;

    virtual bool isSameTask(CBaseProcessEngineTask* other);
    virtual QString id();
    // True for renders whose result only a view waits for: a newer request
    // of the same identifier, or a cleared queue, cancels them while they run.
    virtual bool cancelledWhenReplaced() const;
    // Any thread: the render stops at its next tile and hands back neither
    // pixels nor an error.
    void cancel();
    bool isCancelled() const;
    // Smaller values are served first.
    virtual int priority() = 0;
    // True for renders that have to sample the whole picture: while a
    // picture opened from a reduced decode waits for its whole one, the
    // queue waits with them.
    virtual bool needsWholePicture() const;
    // True for renders that take the picture out of the program (a file, the host's output):
    // they render the picture as set up, and a picture's set-up ends with its first result
    // preview (the modules apply their settings to it), so until that is shown they let the
    // other renders go first.
    virtual bool outputsThePicture() const;
    // Renders with parameters made ready for processing, at the task's scale;
    // width and height receive the full-size output dimensions.
    virtual PixelDataPtr render(const Orvo::Dictionary& parameters, int* width, int* height);
    // Renders and hands the result on (sendResult); false when there was nothing to hand on.
    virtual bool renderAndSend(const Orvo::Dictionary& parameters);
    virtual void sendResult(PixelDataPtr pixels, QSize size) = 0;
    // Called when no result was sent.
    virtual void afterRun();
    // Called on the GUI thread when the task leaves the queue without having
    // run (the queue was cleared, or a newer task of its identifier came).
    virtual void dropped();
    // True drops a region render made for an older output size.
    virtual bool isStale(QSize fullSize);
    virtual Orvo::Dictionary prepareDictionary() = 0;
    virtual Orvo::Target* getTarget(const Orvo::Dictionary& effective) = 0;
    // The sample type of the rendered pixels (always interleaved RGB); 8 bits
    // unless a task kind says otherwise.
    virtual int sampleType();
    // True for the renders that come again with every change (the previews):
    // they write into memory of earlier results that nobody holds any more.
    virtual bool reusesOutputBlocks() const;
    // The whole road of one render: notifications, render, result or failure.
    virtual void execute();

    // The output colour profile of the primary screen, as the engine takes
    // it: the path of an ICC file, or "sRGB" when the desktop names none
    // that previews can be converted to.
    static QString monitorProfile();

signals:
    void processed(bool success);

private slots:
    // GUI thread: the call a worker handed over with callOnGuiThread.
    void runHandedCall();

protected:
    // After a result preview: the output parameters of the render, then the
    // two signals that announce them; the picture's set-up is then complete.
    void updateTransformOutParams();

    // Runs `work` with the task's target for the parameters (the histogram left out) and those
    // parameters, under the render mutex; a target made for this render alone is removed
    // afterwards. False when there is no target.
    bool withTarget(const Orvo::Dictionary& parameters,
                    const std::function<void(Orvo::Target*, const Orvo::Dictionary&)>& work);

    // The progress renders hear and the task's cancellation stops.
    Orvo::Progress* progress() { return &m_progress; }

    // The engine's state as a render uses it.
    CProcessEngine* engine() const { return m_engine; }
    OrvoImagePtr picture() const;
    Orvo::Dictionary engineParameters(bool initial) const;
    bool snapshotParameters(const QString& name, Orvo::Dictionary* parameters) const;
    // The engine's cached target of one side, made or brought up to date; the
    // render mutex is held.
    Orvo::Target* cachedTarget(bool initial, const Orvo::Dictionary& effective);
    // A target for this render alone, removed again when the render ends.
    Orvo::Target* addRenderTarget(int correctionMode, const Orvo::Dictionary& effective);
    // Stores a new full size of one side and, when it differs from the one
    // cached, announces it with the side's size-changed signal.
    void updateCachedSize(bool initial, const QSize& size);
    QSize cachedSize(bool initial) const;
    // The result parameters and the keystoning points, read together.
    void resultState(Orvo::Dictionary* parameters, QVector<QPointF>* points) const;
    void storeOutputParameters(const Orvo::Dictionary& outputParameters);
    // The state a written file holds becomes the saved state.
    void markResultSaved(const Orvo::Dictionary& parameters, const QVector<QPointF>& points);
    void storeHostOutput(const PixelDataPtr& pixels);
    void storeSaveFailure(SaveFailures::SaveFailure failure);
    // Runs the call on the GUI thread and waits until it returned.
    void callOnGuiThread(const std::function<void()>& call);
    // Emits an engine signal on the GUI thread and waits until its receivers returned.
    void invokeEngineSignal(const char* signal, QGenericArgument first = QGenericArgument(),
                            QGenericArgument second = QGenericArgument(), QGenericArgument third = QGenericArgument());

    bool m_emitError = false;
    bool m_notifyEngine = true;
    int m_scale;
    QRect m_rect;
    QString m_id;

private:
    // The block a render of that size writes into.
    PixelDataPtr outputBlock(int width, int height);
    PixelDataPtr renderWith(Orvo::Target* target, const Orvo::Dictionary& effective, int* width, int* height);
    PixelDataPtr renderWhole(Orvo::Target* target, int width, int height);
    PixelDataPtr renderRegion(Orvo::Target* target, int width, int height);
    void removeRenderTarget();

    CProcessEngine* m_engine;
    Orvo::Target* m_renderTarget = nullptr;
    // Passed to the engine's render, which stops when it is cancelled.
    Orvo::Progress m_progress;
    // The call callOnGuiThread hands to the GUI thread, while it waits.
    const std::function<void()>* m_handedCall = nullptr;
};
