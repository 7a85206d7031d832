#include "peTaskManager.h"

#include "baseProcessEngineTask.h"

#include <QCoreApplication>

#include <algorithm>

CPETaskManager::CPETaskManager(QObject* parent) : QObject(parent)
{
}

CPETaskManager::~CPETaskManager()
{
    clear();
}

void CPETaskManager::addProcessEngineTask(CBaseProcessEngineTask* task)
{
    QMutexLocker lock(&m_mutex);
    for (auto pending = m_tasks.begin(); pending != m_tasks.end(); ++pending) {
        if ((*pending)->isSameTask(task)) {
            delete *pending;
            m_tasks.erase(pending);
            break;
        }
    }
    m_tasks.append(task);
    std::stable_sort(m_tasks.begin(), m_tasks.end(), [](CBaseProcessEngineTask* first, CBaseProcessEngineTask* second) {
        return first->priority() < second->priority();
    });
}

QRunnable* CPETaskManager::getTaskToProcessAndRemoveIt(bool& more)
{
    QMutexLocker lock(&m_mutex);
    CBaseProcessEngineTask* task = m_tasks.isEmpty() ? nullptr : m_tasks.takeFirst();
    more = !m_tasks.isEmpty();
    if (task)
        ++m_runningTasks;
    return task;
}

void CPETaskManager::waitForRunningTasks()
{
    // A running task makes blocking calls into this thread: they are served
    // here, and its last one ends the wait.
    while (m_runningTasks > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void CPETaskManager::clear()
{
    waitForRunningTasks();
    QMutexLocker lock(&m_mutex);
    qDeleteAll(m_tasks);
    m_tasks.clear();
}

int CPETaskManager::pendingTaskCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_tasks.size();
}

void CPETaskManager::onTaskFinished()
{
    --m_runningTasks;
}
