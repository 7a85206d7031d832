// The horizon module's state blob.

#include "qzHorizonCorrection/horizonCorrection.h"

#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/stateReading.h"
#include "qzBaseCorrection/correctionItems.h"

namespace {

// Keys of the state map. serialize writes all six, and restoreFullState reads each of them back by
// the same name.
const char kBaseCorrectionKey[] = "baseCorrection";
const char kModeKey[] = "correctionMode";
const char kRotationAngleKey[] = "rotationAngle";
const char kIntermediateAngleKey[] = "intermediateRotationAngle";
const char kRelayoutKey[] = "relayoutTool";
const char kResetKey[] = "resetTool";

} // namespace

QByteArray CHorizonCorrection::serialize()
{
    StateMap state;
    state.insert(kBaseCorrectionKey, serializeBaseState());
    state.insert(kModeKey, m_correctionMode);
    state.insert(kRotationAngleKey, m_rotationAngle);
    state.insert(kIntermediateAngleKey, m_intermediateRotationAngle);
    state.insert(kRelayoutKey, m_relayoutTool);
    state.insert(kResetKey, m_resetTool);
    // The tool pane adds its own entries to the same map before the scene items are added and the
    // map becomes one blob.
    emit serializeToolPaneData(state);
    serializeSceneItems(state);
    return writeStateBlob(state);
}

void CHorizonCorrection::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    // Only the base state and the mode are read here. The whole blob then goes to
    // restoreNowOrAfterRender along with imageProcessingNeeded.
    const StateMap entries = readStateBlob(state);
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    readIfPresent(entries, kModeKey, m_correctionMode);
    restoreNowOrAfterRender(state, imageProcessingNeeded);
}

void CHorizonCorrection::restoreFullState(const QByteArray& state)
{
    StateMap entries = readStateBlob(state);
    // Scene items come back first, then the base state, the mode, both angles and both flags. The
    // pane then reads its entries from the same map.
    deserializeSceneItems(entries);
    if (entries.contains(kBaseCorrectionKey))
        deserializeBaseState(entries.value(kBaseCorrectionKey).toByteArray());
    readIfPresent(entries, kModeKey, m_correctionMode);
    readIfPresent(entries, kRotationAngleKey, m_rotationAngle);
    readIfPresent(entries, kIntermediateAngleKey, m_intermediateRotationAngle);
    readIfPresent(entries, kRelayoutKey, m_relayoutTool);
    readIfPresent(entries, kResetKey, m_resetTool);
    emit deserializeToolPaneData(entries);
}
