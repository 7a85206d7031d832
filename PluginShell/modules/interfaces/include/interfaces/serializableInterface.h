#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// An object whose state undo, snapshots and recorded host-filter runs can take
// and give back as one opaque byte array (a state blob).
class ISerializableInterface
{
public:
    virtual QByteArray serialize() = 0;
    virtual void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) = 0;
    virtual bool isEqual(const QByteArray& first, const QByteArray& second) = 0;
    // The key under which the object's state is filed in any map of states.
    virtual QString id() = 0;

protected:
    // Never deleted through this interface.
    ~ISerializableInterface() = default;
};

Q_DECLARE_INTERFACE(ISerializableInterface, "B1E182F5-6A0F-49E5-95C1-1CF2D338199B")
