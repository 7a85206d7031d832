/*
 * Connects a sender's signal to a receiver's method, finding each one by its signature text in the
 * objects' meta-objects.
 */
#include "baseUIPanelWidget/signatureConnection.h"

#include <QMetaMethod>
#include <QObject>

bool connectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    if (!sender || !receiver)
        return false;
    const int signalIndex = sender->metaObject()->indexOfSignal(signal);
    // indexOfMethod finds methods of any kind, so the receiving end may be a slot, a signal or an
    // invokable method.
    const int slotIndex = receiver->metaObject()->indexOfMethod(slot);
    if (signalIndex < 0 || slotIndex < 0)
        return false;
    return QObject::connect(sender, sender->metaObject()->method(signalIndex), receiver,
                            receiver->metaObject()->method(slotIndex));
}
