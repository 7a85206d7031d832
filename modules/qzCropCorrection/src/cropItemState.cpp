/*
 * Turns a crop item's state into a blob and back. The crop and the position are stored as
 * fractions of the scene's width and height, and the visibility as it is. Saving divides by the
 * scene size, and restoring multiplies by the size of the scene it restores onto.
 */
#include "cropItemState.h"

#include "interfaces/stateBlob.h"

#include "utilsDll/logging.h"

#include <QGraphicsScene>

namespace {

const char kRectKey[] = "rect";
const char kPosKey[] = "pos";
const char kVisibleKey[] = "visible";

// A zero width or height would leave nothing to divide by, so such a scene counts as having no
// area.
bool hasArea(const QGraphicsScene* scene)
{
    return scene && scene->width() > 0 && scene->height() > 0;
}

} // namespace

QByteArray cropItemStateBytes(const QGraphicsScene* scene, const CropItemState& state)
{
    // The scene emptied between two pictures has no place to keep.
    if (!hasArea(scene))
        return QByteArray();
    const qreal width = scene->width();
    const qreal height = scene->height();
    const QRectF& crop = state.cropRect;
    StateMap map;
    // On an 800×600 scene, a crop at (200, 150) sized 400×300 is stored as (0.25, 0.25, 0.5, 0.5);
    // restored onto a 1600×1200 scene it becomes (400, 300) sized 800×600.
    map.insert(kRectKey, QRectF(crop.left() / width, crop.top() / height, crop.width() / width, crop.height() / height));
    map.insert(kPosKey, QPointF(state.position.x() / width, state.position.y() / height));
    map.insert(kVisibleKey, state.visible);
    return writeStateBlob(map);
}

bool restoreCropItemState(const QByteArray& bytes, const QGraphicsScene* scene, CropItemState* state)
{
    ASSERT_X_RETURN_VALUE(scene, "a crop item's state restores onto its scene", false);
    const qreal width = scene->width();
    const qreal height = scene->height();
    const StateMap map = readStateBlob(bytes);
    // A key the blob lacks leaves that member of *state as the caller filled it.
    if (map.contains(kRectKey)) {
        const QRectF crop = map.value(kRectKey).toRectF();
        state->cropRect = QRectF(crop.left() * width, crop.top() * height, crop.width() * width, crop.height() * height);
    }
    if (map.contains(kPosKey)) {
        const QPointF position = map.value(kPosKey).toPointF();
        state->position = QPointF(position.x() * width, position.y() * height);
    }
    if (map.contains(kVisibleKey))
        state->visible = map.value(kVisibleKey).toBool();
    return true;
}
