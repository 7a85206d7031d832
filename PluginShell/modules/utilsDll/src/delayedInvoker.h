#pragma once

#include <QByteArray>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QPointer>

namespace ORVO_lmrv2 {

// The pending delayed calls of one thread, each driven by a timer of its own.
class CDelayedInvoker : public QObject
{
public:
    void schedule(int delayMs, QObject* receiver, const char* slotName, bool singleShot);
    // Removes the receiver's pending call of that slot, or all of them for a null name.
    void cancel(const QObject* receiver, const char* slotName);
    bool isPending(const QObject* receiver, const char* slotName) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct PendingCall
    {
        QPointer<QObject> receiver;
        QByteArray slotName;
        bool singleShot = true;
    };

    bool matches(int timerId, const QObject* receiver, const char* slotName) const;
    void forget(int timerId, const QObject* receiverAddress);

    QMap<int, PendingCall> m_callsByTimer;
    QMultiMap<const QObject*, int> m_timersByReceiver;
};

} // namespace ORVO_lmrv2
