#pragma once

#include "interfaces/serializableLockImpl.h"

class QObject;

// A widget taking part in the state of the window it belongs to.
class ISerializableUiInterface : public SerializableLockImpl
{
public:
    // The widget's own state, without that of its children.
    virtual QByteArray serializeUI() = 0;
    virtual void deserializeUI(const QByteArray& state) = 0;
    virtual bool isSerializable() = 0;
    // The widget itself.
    virtual QObject* getQObject() = 0;

protected:
    ~ISerializableUiInterface() = default;
};

Q_DECLARE_INTERFACE(ISerializableUiInterface, "4849432D-ADF9-4469-A7B1-614EA403EF1C")
