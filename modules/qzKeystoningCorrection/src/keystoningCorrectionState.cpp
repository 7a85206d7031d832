// The perspective module's state blob, and the after handles following the
// engine's renders.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "Orvo/ParameterKeys.h"
#include "qzBaseCorrection/stateReading.h"

#include <QGraphicsItem>

namespace {

// Entry names in the state map; restoring reads each one only when present, so a blob without an
// entry keeps the current value.
const char kBaseCorrectionKey[] = "baseCorrection";
const char kModeKey[] = "keystoningCorrectionMode";
const char kFirstUsageKey[] = "keystoningCorrectionFirstUsage";
const char kUpDownKey[] = "keystoningUpDown";
const char kLeftRightKey[] = "keystoningLeftRight";
const char kHVRatioKey[] = "keystoningHVRatio";
const char kIntensityKey[] = "keystoningIntensity";

// True only when the key holds an array with at least one element.
bool holdsElements(const Orvo::Dictionary& parameters, const char* key)
{
    return parameters.GetValueForKey(key).AsValueArray().Count() > 0;
}

} // namespace

QByteArray CKeystoningCorrection::serialize()
{
    StateMap state;
    // The base's own state is stored as a nested blob under a single key.
    state.insert(kBaseCorrectionKey, serializeBaseState());
    state.insert(kModeKey, m_toolType);
    state.insert(kFirstUsageKey, m_firstUsage);
    state.insert(kUpDownKey, m_upDown);
    state.insert(kLeftRightKey, m_leftRight);
    state.insert(kHVRatioKey, m_hvRatio);
    state.insert(kIntensityKey, m_intensity);
    // A connected tool pane adds its entries to the same map; with no pane the blob carries none
    // of them.
    emit serializeToolPaneData(state);
    serializeSceneItems(state);
    return writeStateBlob(state);
}

// Only the tool and the base state are applied at once; handles, slider values and the rest go
// through restoreNowOrAfterRender, and the undo text is not used.
void CKeystoningCorrection::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    const StateMap entries = readStateBlob(state);
    readIfPresent(entries, kModeKey, m_toolType);
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    restoreNowOrAfterRender(state, imageProcessingNeeded);
}

void CKeystoningCorrection::restoreFullState(const QByteArray& state)
{
    StateMap entries = readStateBlob(state);
    // Scene items come back first, then the base state, then the fields; the pane reads its own
    // entries from the same map last.
    deserializeSceneItems(entries);
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    readIfPresent(entries, kModeKey, m_toolType);
    readIfPresent(entries, kFirstUsageKey, m_firstUsage);
    readIfPresent(entries, kUpDownKey, m_upDown);
    readIfPresent(entries, kLeftRightKey, m_leftRight);
    readIfPresent(entries, kHVRatioKey, m_hvRatio);
    readIfPresent(entries, kIntensityKey, m_intensity);
    emit deserializeToolPaneData(entries);
}

// The engine emits this only after a render that succeeded.
void CKeystoningCorrection::transformOutParamsChanged()
{
    // Handles follow only when restorePendingState returns false and a tool is chosen; a render
    // lacking either updated homography returns early and also skips the constraint below.
    if (!restorePendingState() && m_toolType != NoTool) {
        const Orvo::Dictionary output = host()->processEngine()->getLastTransformOutParams();
        if (!holdsElements(output, Orvo::Keys::kKeystoningUpdatedHomographyForward) ||
            !holdsElements(output, Orvo::Keys::kKeystoningUpdatedHomographyBackward))
            return;
        syncItemsPositions(beforeItems(), afterItems(), 0);
        if (host()->currentCorrectionId() == id()) {
            if (QGraphicsItem* group = currentSceneItemsGroup())
                group->show();
        }
    }
    afterItems()->setConstrainToImage(true);
}
