// The host's state blob: every module's blob, the current correction and
// the visibility of the module groups.

#include "correctionModuleHost/correctionModuleHost.h"

#include "interfaces/stateBlob.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>

namespace {

// Key under which serialize stores the current module's id, or an empty string when no module is
// current; deserialize reads this key back to choose the current module.
const char kCurrentCorrectionKey[] = "CCorrectionModuleHostCurrentCorrection";
// Prefix of one entry per before-scene group: the key is this prefix followed by the module id,
// and the value is the group's isVisible(). deserialize never reads these entries.
const char kBeforeVisibilityKey[] = "beforeGroupeVisibility";
const char kAfterVisibilityKey[] = "afterGroupeVisibility";

} // namespace

ISerializableInterface* CCorrectionModuleHost::serializableModule(
    const boost::shared_ptr<ICorrectionModuleInterface>& module)
{
    // Null when the module's QObject does not implement ISerializableInterface; both loops below
    // skip such modules.
    return qobject_cast<ISerializableInterface*>(module->getQObject());
}

QByteArray CCorrectionModuleHost::serialize()
{
    TRACE_SCOPE;
    StateMap state;
    // Each serializable module's blob is stored under its own id, so module ids share one key
    // space with the host's keys.
    for (const auto& entry : qAsConst(m_modules)) {
        if (ISerializableInterface* serializable = serializableModule(entry.second))
            state.insert(entry.first, serializable->serialize());
    }
    state.insert(kCurrentCorrectionKey, m_currentModule ? m_currentModule->id() : QString(""));
    // The key is the prefix followed by the id; for the id "Crop" it becomes
    // "beforeGroupeVisibilityCrop".
    for (auto group = m_beforeSceneGroups.cbegin(); group != m_beforeSceneGroups.cend(); ++group)
        state.insert(kBeforeVisibilityKey + group.key(), group.value()->isVisible());
    for (auto group = m_afterSceneGroups.cbegin(); group != m_afterSceneGroups.cend(); ++group)
        state.insert(kAfterVisibilityKey + group.key(), group.value()->isVisible());
    return writeStateBlob(state);
}

// Each module restores the visibility of its own items; the host's group
// keys are written for the record only.
void CCorrectionModuleHost::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    TRACE_SCOPE;
    const StateMap entries = readStateBlob(state);
    // Loops over a copy of m_modules, so the iteration does not depend on the host's list staying
    // the same while the modules deserialize.
    for (const auto& entry : QList(m_modules)) {
        const auto moduleState = entries.constFind(entry.first);
        ISerializableInterface* serializable = serializableModule(entry.second);
        // A module missing from the blob, or one that is not serializable, keeps its present
        // state.
        if (moduleState != entries.cend() && serializable)
            serializable->deserialize(moduleState->toByteArray(), imageProcessingNeeded, QString());
    }

    const auto current = entries.constFind(kCurrentCorrectionKey);
    // Without the key the current module stays as it is and nothing is emitted; the tests pass an
    // unreadable blob and see no signal.
    if (current == entries.cend())
        return;
    const QString currentId = current->toString();
    // The same module restored: no change and no signal.
    if (m_currentModule && m_currentModule->id() == currentId)
        return;
    // An empty id means no current correction; when none is current already, the method returns
    // without a signal.
    if (currentId.isEmpty()) {
        if (!m_currentModule)
            return;
        m_currentModule.reset();
    } else {
        m_currentModule = module(currentId);
    }
    // Reached only when the current module was replaced or cleared.
    emit correctionOrModuleStateIsChanged();
}

bool CCorrectionModuleHost::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Two blobs are equal only when they are identical byte for byte.
    return first == second;
}

QString CCorrectionModuleHost::id()
{
    return QStringLiteral("CorrectionModuleHost");
}
