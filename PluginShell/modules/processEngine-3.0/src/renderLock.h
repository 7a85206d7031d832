#pragma once

#include "threadChecking.h"

#include <QMutex>
#include <QThread>

// Holds the engine's render mutex for a scope on the GUI thread, unless the
// calling thread holds it already through lockImageProcessing (the
// calibration-module manager changes modules that way and calls back into
// the engine meanwhile).
class CRenderLock
{
public:
    CRenderLock(QMutex& renderMutex, const QThread* externalHolder)
        : m_mutex(externalHolder == QThread::currentThread() ? nullptr : &renderMutex)
    {
        if (m_mutex) {
            m_mutex->lock();
            threadCheckAcquire(m_mutex);
        }
    }
    ~CRenderLock()
    {
        if (m_mutex) {
            threadCheckRelease(m_mutex);
            m_mutex->unlock();
        }
    }
    CRenderLock(const CRenderLock&) = delete;
    CRenderLock& operator=(const CRenderLock&) = delete;

private:
    QMutex* m_mutex;
};
