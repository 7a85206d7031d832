#include "peTaskManager.h"

#include "baseProcessEngineTask.h"
#include "threadChecking.h"

#include <QCoreApplication>

#include <algorithm>

CPETaskManager::CPETaskManager(QObject* parent) : QObject(parent)
{
}

CPETaskManager::~CPETaskManager()
{
    clear();
}

namespace {

// Tells each task that it will not run, then deletes it. Called without the
// queue's mutex: a task's receivers may ask the queue again.
void dropTasks(const QList<CBaseProcessEngineTask*>& tasks)
{
    for (CBaseProcessEngineTask* task : tasks) {
        task->dropped();
        delete task;
    }
}

} // namespace

void CPETaskManager::addProcessEngineTask(CBaseProcessEngineTask* task, bool cancelsRunning)
{
    QList<CBaseProcessEngineTask*> replaced;
    {
        CCheckedMutexLocker lock(&m_mutex);
        for (auto pending = m_tasks.begin(); pending != m_tasks.end(); ++pending) {
            if ((*pending)->isSameTask(task)) {
                replaced.append(*pending);
                m_tasks.erase(pending);
                break;
            }
        }
        m_tasks.append(task);
        std::stable_sort(m_tasks.begin(), m_tasks.end(),
                         [](CBaseProcessEngineTask* first, CBaseProcessEngineTask* second) {
                             return first->priority() < second->priority();
                         });
    }
    dropTasks(replaced);
    if (cancelsRunning)
        cancelRunningTasks([task](CBaseProcessEngineTask* running) { return running->isSameTask(task); });
}

void CPETaskManager::cancelRunningTasks(const std::function<bool(CBaseProcessEngineTask*)>& replaced)
{
    for (CBaseProcessEngineTask* running : qAsConst(m_runningTasks)) {
        if (running->cancelledWhenReplaced() && replaced(running))
            running->cancel();
    }
}

int CPETaskManager::nextTaskIndex() const
{
    if (!m_resultPreviewAwaited || m_tasks.isEmpty() || !m_tasks.first()->outputsThePicture())
        return 0;
    const auto other = std::find_if(m_tasks.cbegin(), m_tasks.cend(),
                                    [](CBaseProcessEngineTask* task) { return !task->outputsThePicture(); });
    return other == m_tasks.cend() ? 0 : int(other - m_tasks.cbegin());
}

void CPETaskManager::setResultPreviewAwaited(bool awaited)
{
    m_resultPreviewAwaited = awaited;
}

QRunnable* CPETaskManager::getTaskToProcessAndRemoveIt(bool& more)
{
    CCheckedMutexLocker lock(&m_mutex);
    CBaseProcessEngineTask* task = m_tasks.isEmpty() ? nullptr : m_tasks.takeAt(nextTaskIndex());
    more = !m_tasks.isEmpty();
    if (task)
        m_runningTasks.append(task);
    return task;
}

void CPETaskManager::waitForRunningTasks()
{
    // A running task makes blocking calls into this thread: they are served
    // here, and its last one ends the wait.
    while (!m_runningTasks.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void CPETaskManager::clear()
{
    // What the running task would show is wanted no more.
    cancelRunningTasks([](CBaseProcessEngineTask*) { return true; });
    waitForRunningTasks();
    QList<CBaseProcessEngineTask*> pending;
    {
        CCheckedMutexLocker lock(&m_mutex);
        pending.swap(m_tasks);
    }
    dropTasks(pending);
}

bool CPETaskManager::firstTaskNeedsWholePicture() const
{
    CCheckedMutexLocker lock(&m_mutex);
    return !m_tasks.isEmpty() && m_tasks.at(nextTaskIndex())->needsWholePicture();
}

int CPETaskManager::pendingTaskCount() const
{
    CCheckedMutexLocker lock(&m_mutex);
    return m_tasks.size();
}

void CPETaskManager::onTaskFinished(CBaseProcessEngineTask* task)
{
    m_runningTasks.removeOne(task);
}
