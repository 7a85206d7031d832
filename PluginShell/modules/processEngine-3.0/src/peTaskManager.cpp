#include "peTaskManager.h"

#include "baseProcessEngineTask.h"
#include "renderResults.h"
#include "renderSession.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

CPETaskManager::CPETaskManager(QObject* parent, std::shared_ptr<RenderSession> session, CRenderResults* results)
    : QObject(parent), m_session(std::move(session)), m_results(results)
{
}

CPETaskManager::~CPETaskManager()
{
    clear();
}

namespace {

// Tells each task that it will not run, then deletes it, once it is out of
// the queue: a task's receivers may ask the queue again.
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
    for (auto pending = m_tasks.begin(); pending != m_tasks.end(); ++pending) {
        if ((*pending)->isSameTask(task)) {
            replaced.append(*pending);
            m_tasks.erase(pending);
            break;
        }
    }
    m_tasks.append(task);
    std::stable_sort(m_tasks.begin(), m_tasks.end(), [](CBaseProcessEngineTask* first, CBaseProcessEngineTask* second) {
        return first->priority() < second->priority();
    });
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
    CBaseProcessEngineTask* task = m_tasks.isEmpty() ? nullptr : m_tasks.takeAt(nextTaskIndex());
    more = !m_tasks.isEmpty();
    if (task)
        m_runningTasks.append(task);
    return task;
}

void CPETaskManager::waitForRunningTasks()
{
    if (m_runningTasks.isEmpty())
        return;
    // Once the tasks have sent their last word, all their results wait in
    // this thread's queue: they are taken in the order sent, the last words
    // among them, and nothing else is.
    m_session->waitForTasks();
    QCoreApplication::sendPostedEvents(m_results, QEvent::MetaCall);
    ASSERT_X(m_runningTasks.isEmpty(), "a task ended without its last word");
}

void CPETaskManager::clear()
{
    // What the running task would show is wanted no more.
    cancelRunningTasks([](CBaseProcessEngineTask*) { return true; });
    waitForRunningTasks();
    QList<CBaseProcessEngineTask*> pending;
    pending.swap(m_tasks);
    dropTasks(pending);
}

bool CPETaskManager::firstTaskNeedsWholePicture() const
{
    return !m_tasks.isEmpty() && m_tasks.at(nextTaskIndex())->needsWholePicture();
}

int CPETaskManager::pendingTaskCount() const
{
    return m_tasks.size();
}

void CPETaskManager::onTaskFinished(CBaseProcessEngineTask* task)
{
    m_runningTasks.removeOne(task);
    delete task;
}
