/*
 * Runs a named slot of a receiver after a delay. Each thread gets its own invoker in thread-local
 * storage, so timers belong to the calling thread, and a thread that has scheduled nothing finds
 * nothing to cancel or query.
 */
#include "utilsDll/delayedCall.h"

#include "delayedInvoker.h"

namespace ORVO_lmrv2 {

CDelayedCall::CDelayedCall() = default;

CDelayedCall::~CDelayedCall() = default;

void CDelayedCall::invoke(int delayMs, QObject* receiver, const char* slotName, bool singleShot)
{
    if (!receiver || !slotName)
        return;
    // The thread's invoker is made on that thread's first call.
    if (!m_invokers.hasLocalData())
        m_invokers.setLocalData(new CDelayedInvoker());
    m_invokers.localData()->schedule(delayMs, receiver, slotName, singleShot);
}

void CDelayedCall::discard(QObject* receiver, const char* slotName)
{
    // A null slotName is passed on; the invoker then cancels every call of that receiver.
    if (receiver && m_invokers.hasLocalData())
        m_invokers.localData()->cancel(receiver, slotName);
}

bool CDelayedCall::isActive(QObject* receiver, const char* slotName) const
{
    if (!receiver || !slotName || !m_invokers.hasLocalData())
        return false;
    return m_invokers.localData()->isPending(receiver, slotName);
}

} // namespace ORVO_lmrv2
