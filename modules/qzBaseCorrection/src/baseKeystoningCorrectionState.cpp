// The item sets in the module's state blob.

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include "interfaces/correctionModuleHost.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>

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
