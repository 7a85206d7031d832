#pragma once

#include "renderJob.h"
#include "renderResults.h"
#include "renderSession.h"

#include "Orvo/Dictionary.h"
#include "Orvo/Progress.h"
#include "standalone/pixelDataPtr.h"

#include <QObject>
#include <QRect>
#include <QRunnable>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Orvo {
class Target;
} // namespace Orvo

class CBaseProcessEngineTask;
class QScreen;

// Makes the job of an order from the engine's state, on the GUI thread.
using RenderJobMaker = std::function<std::shared_ptr<const RenderJob>(const RenderJobOrder& order)>;

// One render of the process engine: asked for on the GUI thread and queued
// there with the order of its job, given the job just before it starts, and
// run once on a thread of Qt's global pool. It reaches nothing but its job,
// the render session and the results it sends, which carry what it made to
// the GUI thread through queued calls: the render never waits for the GUI
// thread. The queue owns the task until the GUI thread has heard that it
// ended.
class CBaseProcessEngineTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    explicit CBaseProcessEngineTask(RenderJobOrder order);
    ~CBaseProcessEngineTask() override;

    // What the task's job is made of.
    const RenderJobOrder& order() const { return m_order; }
    // GUI thread, just before the task starts: its job, the session it
    // renders in and where its results go.
    virtual void prepare(const RenderJobMaker& makeJob, std::shared_ptr<RenderSession> session,
                         CRenderResults* results);
    // The session and the results' object alone, for a task whose own parts render.
    void setDestination(std::shared_ptr<RenderSession> session, CRenderResults* results);
    // Pool thread: the render, then the task's last word (taskEnded); the
    // session counts it as under way until then.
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
    // Whether the engine announces the start and end of this render.
    bool notifiesEngine() const { return m_notifyEngine; }

    // Renders at the job's scale; width and height receive the full-size
    // output dimensions.
    virtual PixelDataPtr render(int* width, int* height);
    // Renders and hands the result on (sendResult); false when there was nothing to hand on.
    virtual bool renderAndSend();
    virtual void sendResult(PixelDataPtr pixels, QSize size) = 0;
    // Called when no result was sent.
    virtual void afterRun();
    // Called on the GUI thread when the task leaves the queue without having
    // run (the queue was cleared, or a newer task of its identifier came).
    virtual void dropped();
    // True drops a region render made for an older output size.
    virtual bool isStale(QSize fullSize);
    // True for the renders that come again with every change (the previews):
    // they write into memory of earlier results that nobody holds any more.
    virtual bool reusesOutputBlocks() const;
    // The whole road of one render: render, result or failure.
    virtual void execute();

    // The output colour profile of the screen, the primary one when null, as
    // the engine takes it: the path of an ICC file, or "sRGB" when the
    // desktop names none for that screen that previews can be converted to.
    static QString monitorProfile(QScreen* screen);

protected:
    // After a result preview: its output parameters go to the engine; the
    // picture's set-up is then complete.
    void updateTransformOutParams();

    // Runs `work` with the job's target, brought to the job's parameters,
    // while renders are not held off; a target made for this render alone
    // leaves the agent afterwards. False when there is no target.
    bool withTarget(const std::function<void(Orvo::Target*)>& work);

    // Sends a result to the GUI thread; what the render wrote before is the receiver's to read.
    template <class... Parameters, class... Values>
    void send(void (CRenderResults::*signal)(Parameters...), Values&&... values)
    {
        m_results->send(signal, std::forward<Values>(values)...);
    }

    // The progress renders hear and the task's cancellation stops.
    Orvo::Progress* progress() { return &m_progress; }

    const RenderJob& job() const { return *m_job; }
    RenderSession& session() const { return *m_session; }
    // Sends a full size of one side that differs from the one the engine knew.
    void updateCachedSize(bool initial, const QSize& size);

    RenderJobOrder m_order;
    bool m_emitError = false;
    bool m_notifyEngine = true;
    QString m_id;

private:
    // The block a render of that size writes into.
    PixelDataPtr outputBlock(int width, int height);
    PixelDataPtr renderWith(Orvo::Target* target, int* width, int* height);
    PixelDataPtr renderWhole(Orvo::Target* target, int width, int height);
    PixelDataPtr renderRegion(Orvo::Target* target, int width, int height);

    std::shared_ptr<const RenderJob> m_job;
    std::shared_ptr<RenderSession> m_session;
    CRenderResults* m_results = nullptr;
    // Passed to the engine's render, which stops when it is cancelled.
    Orvo::Progress m_progress;
};
