#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include <functional>

class CBaseProcessEngineTask;
class QRunnable;

// The engine's queue of pending render tasks: at most one per task
// identifier, sorted by priority (smaller first). Owns the pending tasks;
// a task taken out to run belongs to the thread pool. A newer request
// replaces the pending task of its identifier and cancels the running one
// when that kind gives way (views ask only for their newest picture).
// While a picture's first result preview is awaited, a task that outputs the
// picture lets the others go first.
class CPETaskManager : public QObject
{
    Q_OBJECT

public:
    explicit CPETaskManager(QObject* parent);
    ~CPETaskManager() override;

    // Takes the task over; replaces (drops) a pending task of the same
    // identifier and cancels a running one that gives way, unless the
    // running one is to end and be shown first.
    void addProcessEngineTask(CBaseProcessEngineTask* task, bool cancelsRunning = true);
    // The first pending task, now counted as running; null when none waits.
    // `more` tells whether tasks still wait.
    QRunnable* getTaskToProcessAndRemoveIt(bool& more);
    // Cancels the running task when it gives way, waits (serving the GUI
    // thread's events) until no task of this queue runs, then drops the
    // pending ones.
    void clear();
    // Waits until no task of this queue runs; pending tasks stay.
    void waitForRunningTasks();
    int pendingTaskCount() const;
    // Whether the task that would start next needs the whole picture.
    bool firstTaskNeedsWholePicture() const;
    // Set when a picture is installed, cleared once its first result preview has been shown.
    void setResultPreviewAwaited(bool awaited);

    // The last call of a task that ran, made from its pool thread (the task
    // is deleted once it returns).
    void onTaskFinished(CBaseProcessEngineTask* task);

private:
    void cancelRunningTasks(const std::function<bool(CBaseProcessEngineTask*)>& replaced);
    // The index in m_tasks of the task that starts next; the mutex is held.
    int nextTaskIndex() const;

    mutable QMutex m_mutex;
    QList<CBaseProcessEngineTask*> m_tasks;
    // Tasks taken out and not yet finished; changed on the GUI thread only.
    QList<CBaseProcessEngineTask*> m_runningTasks;
    // Changed and read on the GUI thread only.
    bool m_resultPreviewAwaited = false;
};
