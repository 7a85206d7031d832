// The perspective module's state blob, and the after handles following the
// engine's renders.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/stateReading.h"
#include "keystoningEngineKeys.h"

#include <QGraphicsItem>

#include <utility>

namespace {

const char kBaseCorrectionKey[] = "baseCorrection";
const char kModeKey[] = "keystoningCorrectionMode";
const char kFirstUsageKey[] = "keystoningCorrectionFirstUsage";
const char kUpDownKey[] = "keystoningUpDown";
const char kLeftRightKey[] = "keystoningLeftRight";
const char kHVRatioKey[] = "keystoningHVRatio";
const char kIntensityKey[] = "keystoningIntensity";

bool holdsElements(const Orvo::Dictionary& parameters, const char* key)
{
    return parameters.GetValueForKey(key).AsValueArray().Count() > 0;
}

} // namespace

QByteArray CKeystoningCorrection::serialize()
{
    StateMap state;
    state.insert(kBaseCorrectionKey, serializeBaseState());
    state.insert(kModeKey, m_toolType);
    state.insert(kFirstUsageKey, m_firstUsage);
    state.insert(kUpDownKey, m_upDown);
    state.insert(kLeftRightKey, m_leftRight);
    state.insert(kHVRatioKey, m_hvRatio);
    state.insert(kIntensityKey, m_intensity);
    emit serializeToolPaneData(state);
    serializeSceneItems(state);
    return writeStateBlob(state);
}

// The handles are kept relative to the scenes: when the engine renders anew
// the after scene may change its size, so they wait for that render.
void CKeystoningCorrection::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    const StateMap entries = readStateBlob(state);
    readIfPresent(entries, kModeKey, m_toolType);
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    if (imageProcessingNeeded) {
        m_pendingState = state;
        m_statePending = true;
        return;
    }
    restoreFullState(state);
    afterItems()->setConstrainToImage(true);
}

void CKeystoningCorrection::restoreFullState(const QByteArray& state)
{
    StateMap entries = readStateBlob(state);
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

// The engine emits this only after a render that succeeded, so a restore
// kept for it finds the scenes at their new sizes.
void CKeystoningCorrection::transformOutParamsChanged()
{
    if (m_statePending) {
        m_statePending = false;
        restoreFullState(std::exchange(m_pendingState, QByteArray()));
    } else if (m_toolType != NoTool) {
        const Orvo::Dictionary output = host()->processEngine()->getLastTransformOutParams();
        if (!holdsElements(output, KeystoningKey::UpdatedHomographyForward) ||
            !holdsElements(output, KeystoningKey::UpdatedHomographyBackward))
            return;
        syncItemsPositions(beforeItems(), afterItems(), 0);
        if (host()->currentCorrectionId() == id()) {
            if (QGraphicsItem* group = currentSceneItemsGroup())
                group->show();
        }
    }
    afterItems()->setConstrainToImage(true);
}
