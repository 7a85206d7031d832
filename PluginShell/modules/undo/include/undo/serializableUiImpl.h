#pragma once

#include "interfaces/serializableUiInterface.h"

// The state of a widget and of all its serialisable descendant widgets, at any
// depth, as one flat state blob keyed by each widget's id. Each widget class
// supplies only its own serializeUI, deserializeUI and getQObject.
class SerializableUiImpl : public ISerializableUiInterface
{
public:
    QByteArray serialize() override;
    // Children are restored before the widget itself; the flag and the text are not used.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    // Byte-wise equality.
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    // The dynamic property "GUID" when set, else the widget's address in
    // decimal (valid only while the widget lives).
    QString id() override;
    // The dynamic property "Serializable" when set, else true.
    bool isSerializable() override;

protected:
    ~SerializableUiImpl() = default;
};

// Lets qt_metacast answer "SerializableUiImpl" for the classes that list it.
Q_DECLARE_INTERFACE(SerializableUiImpl, "SerializableUiImpl")
