#pragma once

#include "interfaces/serializableInterface.h"

// Serialisation that can be switched off: while locked, the object serialises
// to an empty state and ignores states handed to lockedDeserialize.
class SerializableLockImpl : public ISerializableInterface
{
public:
    QByteArray serialize() override;

    virtual void lockedDeserialize(const QByteArray& state, const QString& undoText);
    virtual QByteArray doSerialize();
    virtual void doDeserialize(const QByteArray& state);

    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }

protected:
    ~SerializableLockImpl() = default;

private:
    bool m_locked = false;
};
