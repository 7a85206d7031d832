/*
 * Flattens a widget and its serialisable descendants into one state blob keyed by widget id. On
 * restore, each of those widgets gets back the entry stored under its own id. Descendants are
 * searched afresh on every call, so the set of widgets is whatever exists at that moment. A widget
 * whose "Serializable" property is false is left out both when writing and when restoring.
 */
#include "undo/serializableUiImpl.h"

#include "interfaces/stateBlob.h"
#include "utilsDll/logging.h"

#include <QVariant>
#include <QWidget>

namespace {

const char kGuidProperty[] = "GUID";
const char kSerializableProperty[] = "Serializable";

// Every serialisable widget below `root`, in the order of Qt's recursive child
// search (each child, then its descendants, then the next child).
QList<ISerializableUiInterface*> serializableDescendants(QObject* root)
{
    QList<ISerializableUiInterface*> found;
    if (!root)
        return found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        ISerializableUiInterface* serializable = qobject_cast<ISerializableUiInterface*>(widget);
        if (serializable && serializable->isSerializable())
            found.append(serializable);
    }
    return found;
}

} // namespace

QByteArray SerializableUiImpl::serialize()
{
    StateMap state;
    for (ISerializableUiInterface* descendant : serializableDescendants(getQObject())) {
        const QString key = descendant->id();
        // A shared id would make two widgets write to one key; the assert only reports it, and the
        // insert still runs.
        ASSERT_X(!state.contains(key), "two serialisable widgets share one id");
        state.insert(key, descendant->serializeUI());
    }
    const QString ownKey = id();
    ASSERT_X(!state.contains(ownKey), "a descendant shares the container's id");
    state.insert(ownKey, serializeUI());
    return writeStateBlob(state);
}

void SerializableUiImpl::deserialize(const QByteArray& state, bool, const QString&)
{
    const StateMap entries = readStateBlob(state);
    for (ISerializableUiInterface* descendant : serializableDescendants(getQObject())) {
        // Entries with no matching widget are ignored, and a widget with no entry keeps its
        // current state.
        const auto entry = entries.constFind(descendant->id());
        if (entry != entries.constEnd())
            descendant->deserializeUI(entry->toByteArray());
    }
    const auto ownEntry = entries.constFind(id());
    if (ownEntry != entries.constEnd())
        deserializeUI(ownEntry->toByteArray());
}

bool SerializableUiImpl::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

QString SerializableUiImpl::id()
{
    QObject* object = getQObject();
    const QVariant guid = object ? object->property(kGuidProperty) : QVariant();
    if (guid.isValid())
        return guid.toString();
    // Without a GUID the id is the address, so an entry written for a widget that was later
    // destroyed and rebuilt no longer finds it.
    return QString::number(reinterpret_cast<qintptr>(object));
}

bool SerializableUiImpl::isSerializable()
{
    QObject* object = getQObject();
    const QVariant serializable = object ? object->property(kSerializableProperty) : QVariant();
    return serializable.isValid() ? serializable.toBool() : true;
}
