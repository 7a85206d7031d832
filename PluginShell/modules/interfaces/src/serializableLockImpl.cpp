/*
 * While m_locked is set, serialize returns an empty array and lockedDeserialize ignores its input;
 * otherwise both pass to doSerialize and doDeserialize, which by default do nothing.
 */
#include "interfaces/serializableLockImpl.h"

QByteArray SerializableLockImpl::serialize()
{
    return m_locked ? QByteArray() : doSerialize();
}

void SerializableLockImpl::lockedDeserialize(const QByteArray& state, const QString&)
{
    if (!m_locked)
        doDeserialize(state);
}

QByteArray SerializableLockImpl::doSerialize()
{
    return QByteArray();
}

void SerializableLockImpl::doDeserialize(const QByteArray&)
{
}
