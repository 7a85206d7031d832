/*
 * Keeps timer-driven slot calls. Each pending call has its own timer, is booked under the timer id
 * with a guarded receiver pointer, and is indexed by the receiver's address for lookup and
 * cancelling. schedule replaces an earlier call of the same slot on the same receiver. When a
 * timer fires, timerEvent invokes the slot by name; repeating calls stay booked and fire again.
 */
#include "delayedInvoker.h"

#include "utilsDll/logging.h"

#include <QTimerEvent>

namespace ORVO_lmrv2 {

void CDelayedInvoker::schedule(int delayMs, QObject* receiver, const char* slotName, bool singleShot)
{
    // Cancelling first keeps at most one pending call per receiver and slot, and restarts the
    // delay.
    cancel(receiver, slotName);
    const int timerId = startTimer(delayMs);
    // startTimer returns 0 when no timer could be started, and nothing is booked then.
    if (timerId <= 0)
        return;
    m_callsByTimer.insert(timerId, PendingCall{receiver, QByteArray(slotName), singleShot});
    m_timersByReceiver.insert(receiver, timerId);
}

bool CDelayedInvoker::matches(int timerId, const QObject* receiver, const char* slotName) const
{
    const auto call = m_callsByTimer.constFind(timerId);
    if (call == m_callsByTimer.constEnd() || call->receiver.data() != receiver)
        return false;
    // A null slotName matches any slot of the receiver.
    return !slotName || qstrcmp(call->slotName.constData(), slotName) == 0;
}

void CDelayedInvoker::cancel(const QObject* receiver, const char* slotName)
{
    if (!receiver)
        return;
    const QList<int> timerIds = m_timersByReceiver.values(receiver);
    for (int timerId : timerIds) {
        if (!matches(timerId, receiver, slotName))
            continue;
        killTimer(timerId);
        forget(timerId, receiver);
        // A named slot has at most one booked call, so the loop stops after it. With a null name,
        // every call of the receiver is removed.
        if (slotName)
            return;
    }
}

bool CDelayedInvoker::isPending(const QObject* receiver, const char* slotName) const
{
    if (!receiver || !slotName)
        return false;
    const QList<int> timerIds = m_timersByReceiver.values(receiver);
    for (int timerId : timerIds) {
        if (matches(timerId, receiver, slotName))
            return true;
    }
    return false;
}

void CDelayedInvoker::forget(int timerId, const QObject* receiverAddress)
{
    m_callsByTimer.remove(timerId);
    // Removes only this timer's entry for the receiver; its other calls stay booked.
    m_timersByReceiver.remove(receiverAddress, timerId);
}

void CDelayedInvoker::timerEvent(QTimerEvent* event)
{
    const auto found = m_callsByTimer.constFind(event->timerId());
    if (found == m_callsByTimer.constEnd()) {
        QObject::timerEvent(event);
        return;
    }
    const int timerId = event->timerId();
    const PendingCall call = *found;
    // The receiver's address as it was booked, also when it is gone since.
    const QObject* bookedAddress = m_timersByReceiver.key(timerId);

    // A call whose receiver is gone, and every single-shot call, leaves the
    // books before anything runs, so the slot may schedule itself anew.
    if (call.singleShot || !call.receiver) {
        killTimer(timerId);
        forget(timerId, bookedAddress);
    }
    if (call.receiver) {
        ASSERT(!call.slotName.isEmpty());
        // The slot is called by its bare name with no arguments, for example "update". A repeating
        // call whose receiver is alive stays booked, so its timer keeps firing.
        QMetaObject::invokeMethod(call.receiver.data(), call.slotName.constData());
    }
    if (call.singleShot)
        event->accept();
    QObject::timerEvent(event);
}

} // namespace ORVO_lmrv2
