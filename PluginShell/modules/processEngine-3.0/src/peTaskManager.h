#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class CBaseProcessEngineTask;
class CRenderResults;
class QRunnable;
class RenderSession;

// The engine's queue of pending render tasks: at most one per task
// identifier, sorted by priority (smaller first). Owns the pending tasks,
// and a task taken out to run until it is heard to have ended. A newer request
// replaces the pending task of its identifier and cancels the running one
// when that kind gives way (views ask only for their newest picture).
// While a picture's first result preview is awaited, a task that outputs the
// picture lets the others go first. GUI thread only: the tasks that run
// reach it through their results alone.
class CPETaskManager : public QObject
{
    Q_OBJECT

public:
    // The tasks run in `session` and send their results to `results`.
    CPETaskManager(QObject* parent, std::shared_ptr<RenderSession> session, CRenderResults* results);
    ~CPETaskManager() override;

    // Takes the task over; replaces (drops) a pending task of the same
    // identifier and cancels a running one that gives way, unless the
    // running one is to end and be shown first.
    void addProcessEngineTask(CBaseProcessEngineTask* task, bool cancelsRunning = true);
    // The first pending task, now counted as running; null when none waits.
    // `more` tells whether tasks still wait.
    QRunnable* getTaskToProcessAndRemoveIt(bool& more);
    // Cancels the running task when it gives way, waits until no task of
    // this queue runs, then drops the pending ones.
    void clear();
    // Waits until no task of this queue runs, then takes their results;
    // pending tasks stay. No other event is served meanwhile: the tasks
    // never wait for this thread.
    void waitForRunningTasks();
    int pendingTaskCount() const;
    // Tasks taken out that have not been heard to end.
    int runningTaskCount() const { return m_runningTasks.size(); }
    // Whether the task that would start next needs the whole picture.
    bool firstTaskNeedsWholePicture() const;
    // Set when a picture is installed, cleared once its first result preview has been shown.
    void setResultPreviewAwaited(bool awaited);

    // On the GUI thread, once a task taken out has ended: it is deleted.
    void onTaskFinished(CBaseProcessEngineTask* task);

private:
    void cancelRunningTasks(const std::function<bool(CBaseProcessEngineTask*)>& replaced);
    // The index in m_tasks of the task that starts next.
    int nextTaskIndex() const;

    const std::shared_ptr<RenderSession> m_session;
    CRenderResults* const m_results;
    QList<CBaseProcessEngineTask*> m_tasks;
    // Tasks taken out and not yet heard to have ended.
    QList<CBaseProcessEngineTask*> m_runningTasks;
    bool m_resultPreviewAwaited = false;
};
