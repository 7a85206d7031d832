// The crop module's saved state, for undo and snapshots.

#include "qzCropCorrection/cropCorrection.h"

#include "interfaces/stateBlob.h"
#include "interfaces/correctionModuleHost.h"
#include "qzCropCorrection/cropGraphicsRect.h"
#include "qzCropCorrection/cropOverlayRect.h"
#include "qzCropCorrection/cropSizeLabel.h"

#include <QGraphicsItemGroup>

namespace {

// Each key names one entry of the state map. serialize writes under these names and both restore
// methods read them back, so a renamed key makes existing blobs lose that entry: every restore
// step is guarded by contains() and keeps the current value.
const char kBaseCorrectionKey[] = "baseCorrection";
const char kIgnoreMovingKey[] = "ignoreCropRectMoving";
const char kCropTypeKey[] = "cropTypeIsAuto";
const char kDeltaKey[] = "delta";
const char kControllerKey[] = "cropGraphicsRect";
const char kManualRectKey[] = "lastUsedManualCropRect";
const char kManualRectInitializedKey[] = "lastUsedManualCropRectIsInitialized";
const char kAutoRectKey[] = "lastUsedAutoCropRect";
const char kOverlayKey[] = "overlayRect";
const char kSizeLabelKey[] = "cropSizeLabel";
const char kConstrainKey[] = "constrainToImage";
const char kBeforeVisibleKey[] = "beforeSceneItemVisibility";
const char kAfterVisibleKey[] = "afterSceneItemVisibility";

} // namespace

// The controller, overlay and label entries are written only while those objects exist, and the
// two visibility entries only while a host is attached. A blob without them restores nothing for
// those parts.
QByteArray CCropCorrection::serialize()
{
    StateMap map;
    map.insert(kBaseCorrectionKey, serializeBaseState());
    map.insert(kIgnoreMovingKey, m_ignoreCropRectMoving);
    map.insert(kCropTypeKey, m_cropTypeIsAuto);
    map.insert(kDeltaKey, m_delta);
    if (m_cropGraphicsRect)
        map.insert(kControllerKey, m_cropGraphicsRect->toByteArray());
    map.insert(kManualRectKey, cropRectToVariant(m_lastUsedManualCropRect));
    map.insert(kManualRectInitializedKey, m_lastUsedManualCropRectIsInitialized);
    map.insert(kAutoRectKey, cropRectToVariant(m_lastUsedAutoCropRect));
    if (m_overlayRect)
        map.insert(kOverlayKey, m_overlayRect->toByteArray());
    if (m_cropSizeLabel)
        map.insert(kSizeLabelKey, m_cropSizeLabel->toByteArray());
    map.insert(kConstrainKey, m_constrainToImage);
    if (ICorrectionModuleHost* moduleHost = host()) {
        // Visibility is read per module id from the host's before and after groups. The same id
        // addresses them again in restoreImmediateState.
        map.insert(kBeforeVisibleKey, moduleHost->beforeSceneItemsGroup(id())->isVisible());
        map.insert(kAfterVisibleKey, moduleHost->afterSceneItemsGroup(id())->isVisible());
    }
    return writeStateBlob(map);
}

// The flags at once; the frame, the mask and the label depend on the picture
// the engine renders for the restored parameters, so they wait for it when a
// render follows.
void CCropCorrection::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    // The flags, the constrain setting and the visibility always apply here, whatever
    // imageProcessingNeeded says.
    restoreImmediateState(state);
    if (imageProcessingNeeded) {
        // The whole blob is kept, not just its deferred keys, together with the pending flag.
        m_deferredState = state;
        m_deferredStatePending = true;
    } else {
        // With no render to wait for, both halves run now, and restoreFlags runs a second time
        // with the same values.
        restoreDeferredState(state);
    }
}

// The on/off flag (nothing reaches the engine) and the crop type.
void CCropCorrection::restoreFlags(const QMap<QString, QVariant>& map)
{
    // Shared by both restore paths, so the base state and the crop type are set from whichever
    // path runs first.
    if (map.contains(kBaseCorrectionKey))
        deserializeBaseState(map.value(kBaseCorrectionKey).toByteArray());
    if (map.contains(kCropTypeKey))
        m_cropTypeIsAuto = map.value(kCropTypeKey).toBool();
}

void CCropCorrection::restoreImmediateState(const QByteArray& state)
{
    const StateMap map = readStateBlob(state);
    restoreFlags(map);
    if (map.contains(kConstrainKey)) {
        m_constrainToImage = map.value(kConstrainKey).toBool();
        // The handles keep their own copy of the constrain flag, so it is pushed to them at once
        // rather than waiting for the deferred half.
        if (m_cropGraphicsRect)
            m_cropGraphicsRect->setConstrainToImage(m_constrainToImage);
    }
    ICorrectionModuleHost* moduleHost = host();
    // Without a host the visibility entries are skipped, but the constrain flag above has already
    // been applied.
    if (!moduleHost)
        return;
    if (map.contains(kBeforeVisibleKey))
        moduleHost->beforeSceneItemsGroup(id())->setVisible(map.value(kBeforeVisibleKey).toBool());
    if (map.contains(kAfterVisibleKey))
        moduleHost->afterSceneItemsGroup(id())->setVisible(map.value(kAfterVisibleKey).toBool());
}

void CCropCorrection::restoreDeferredState(const QByteArray& state)
{
    const StateMap map = readStateBlob(state);
    restoreFlags(map);
    if (map.contains(kIgnoreMovingKey))
        m_ignoreCropRectMoving = map.value(kIgnoreMovingKey).toBool();
    if (map.contains(kDeltaKey))
        m_delta = map.value(kDeltaKey).toPointF();
    // An entry for a frame, mask or label that does not exist yet is dropped, not kept for later.
    if (map.contains(kControllerKey) && m_cropGraphicsRect)
        m_cropGraphicsRect->restoreState(map.value(kControllerKey).toByteArray());
    if (map.contains(kManualRectKey))
        m_lastUsedManualCropRect = cropRectFromVariant(map.value(kManualRectKey));
    // The manual rectangle and its initialised flag are separate keys, so a blob may restore
    // either one without the other.
    if (map.contains(kManualRectInitializedKey))
        m_lastUsedManualCropRectIsInitialized = map.value(kManualRectInitializedKey).toBool();
    if (map.contains(kAutoRectKey))
        m_lastUsedAutoCropRect = cropRectFromVariant(map.value(kAutoRectKey));
    if (map.contains(kOverlayKey) && m_overlayRect)
        m_overlayRect->restoreState(map.value(kOverlayKey).toByteArray());
    if (map.contains(kSizeLabelKey) && m_cropSizeLabel)
        m_cropSizeLabel->restoreState(map.value(kSizeLabelKey).toByteArray());
}
