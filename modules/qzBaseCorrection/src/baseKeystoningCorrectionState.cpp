// The item sets in the module's state blob.

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include "interfaces/correctionModuleHost.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>

#include <utility>

namespace {

const char kBeforeItemsKey[] = "itemsOnBeforeScene";
const char kAfterItemsKey[] = "itemsOnAfterScene";
const char kCurrentIsBeforeKey[] = "currentSceneItems isBefore";
const char kBeforeVisibilityKey[] = "beforeSceneItemVisibility";
const char kAfterVisibilityKey[] = "afterSceneItemVisibility";

QVariant requiredEntry(const QMap<QString, QVariant>& state, const char* key)
{
    ASSERT_X(state.contains(key), "a module state without one of its scene-item keys");
    return state.value(key);
}

} // namespace

void CBaseKeystoningCorrection::serializeSceneItems(QMap<QString, QVariant>& state)
{
    state.insert(kBeforeItemsKey, beforeItems()->toByteArray());
    state.insert(kAfterItemsKey, afterItems()->toByteArray());
    state.insert(kCurrentIsBeforeKey, isCurrentSceneItemsBefore());
    state.insert(kBeforeVisibilityKey, host()->beforeSceneItemsGroup(id())->isVisible());
    state.insert(kAfterVisibilityKey, host()->afterSceneItemsGroup(id())->isVisible());
}

// A missing "currentSceneItems isBefore" makes the after set current; a
// missing visibility hides the group.
void CBaseKeystoningCorrection::deserializeSceneItems(const QMap<QString, QVariant>& state)
{
    beforeItems()->restoreState(requiredEntry(state, kBeforeItemsKey).toByteArray());
    afterItems()->restoreState(requiredEntry(state, kAfterItemsKey).toByteArray());
    setCurrentItems(requiredEntry(state, kCurrentIsBeforeKey).toBool() ? beforeItems() : afterItems());
    host()->beforeSceneItemsGroup(id())->setVisible(requiredEntry(state, kBeforeVisibilityKey).toBool());
    host()->afterSceneItemsGroup(id())->setVisible(requiredEntry(state, kAfterVisibilityKey).toBool());
}

void CBaseKeystoningCorrection::restoreNowOrAfterRender(const QByteArray& state, bool imageProcessingNeeded)
{
    if (imageProcessingNeeded) {
        m_pendingState = state;
        m_statePending = true;
        return;
    }
    restoreFullState(state);
    afterItems()->setConstrainToImage(true);
}

// The engine emits its new output parameters only after a render that
// succeeded, so a restore kept for it finds the scenes at their new sizes.
bool CBaseKeystoningCorrection::restorePendingState()
{
    if (!m_statePending)
        return false;
    m_statePending = false;
    restoreFullState(std::exchange(m_pendingState, QByteArray()));
    return true;
}

void CBaseKeystoningCorrection::dropPendingState()
{
    m_statePending = false;
    m_pendingState.clear();
}
