#pragma once

#include "utilsDll/singleton.h"
#include "utilsDll/utilsDllExport.h"

#include <QThreadStorage>

class QObject;

namespace ORVO_lmrv2 {

class CDelayedInvoker;

// Calls a named slot of an object after a delay, once or repeatedly, on the
// thread that asked. Asking again for the same object and slot before the
// call happened replaces the pending call, so a burst of requests becomes one
// call, the delay after the last request. Each thread sees only its own calls.
// Reached as MultiThreadSingleton<CDelayedCall>::instance().
class UTILSDLL_EXPORT CDelayedCall
{
public:
    // `slotName` is a plain method name ("refresh"); the name is copied.
    void invoke(int delayMs, QObject* receiver, const char* slotName, bool singleShot);
    // Cancels the receiver's pending call of that slot, or all of them when
    // `slotName` is null.
    void discard(QObject* receiver, const char* slotName);
    bool isActive(QObject* receiver, const char* slotName) const;

private:
    friend class SingleThreadSingleton<CDelayedCall>;
    friend class MultiThreadSingleton<CDelayedCall>;

    CDelayedCall();
    ~CDelayedCall();
    CDelayedCall(const CDelayedCall&) = delete;
    CDelayedCall& operator=(const CDelayedCall&) = delete;

    QThreadStorage<CDelayedInvoker*> m_invokers;
};

} // namespace ORVO_lmrv2
