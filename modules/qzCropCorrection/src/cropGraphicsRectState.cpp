// The crop frame's saved state, for undo and snapshots: its edges and ratio,
// and the main rectangle as fractions of the scene, so it restores onto a
// picture of another size.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "interfaces/stateBlob.h"
#include "qzCropCorrection/cropRect.h"

#include <QGraphicsScene>

namespace {

const char kPointsMovedKey[] = "isPointsMovedByMainRect";
const char kCropRectKey[] = "cropRect";
const char kAspectRatioKey[] = "aspectRatio";
const char kInSceneChangeKey[] = "inOnSceneRectChanged";
const char kMainRectPosKey[] = "mainRectPos";
const char kMainRectRectKey[] = "mainRectRect";

} // namespace

// Without a scene of some area the main rectangle has no fractions and is
// left out; a restore then keeps the frame where it is.
QByteArray CCropGraphicsRect::toByteArray() const
{
    StateMap map;
    map.insert(kPointsMovedKey, m_isPointsMovedByMainRect);
    map.insert(kCropRectKey, cropRectToVariant(m_cropRect));
    map.insert(kAspectRatioKey, m_aspectRatio);
    map.insert(kInSceneChangeKey, m_inOnSceneRectChanged);
    const QGraphicsScene* scene = frameScene();
    if (hasFrame() && scene && scene->width() > 0 && scene->height() > 0) {
        const qreal width = scene->width();
        const qreal height = scene->height();
        const QPointF position = m_mainRect->pos();
        const QRectF own = m_mainRect->rect();
        map.insert(kMainRectPosKey, QPointF(position.x() / width, position.y() / height));
        map.insert(kMainRectRectKey,
                   QRectF(own.left() / width, own.top() / height, own.width() / width, own.height() / height));
    }
    return writeStateBlob(map);
}

void CCropGraphicsRect::restoreState(const QByteArray& state)
{
    if (!hasFrame())
        return;
    const QSignalBlocker silence(this);
    const StateMap map = readStateBlob(state);
    if (map.contains(kPointsMovedKey))
        m_isPointsMovedByMainRect = map.value(kPointsMovedKey).toBool();
    if (map.contains(kCropRectKey))
        m_cropRect = cropRectFromVariant(map.value(kCropRectKey));
    if (map.contains(kAspectRatioKey))
        m_aspectRatio = map.value(kAspectRatioKey).toDouble();
    if (map.contains(kInSceneChangeKey))
        m_inOnSceneRectChanged = map.value(kInSceneChangeKey).toBool();

    const QGraphicsScene* scene = frameScene();
    const qreal width = scene ? scene->width() : 0;
    const qreal height = scene ? scene->height() : 0;
    if (map.contains(kMainRectRectKey)) {
        const QRectF own = map.value(kMainRectRectKey).toRectF();
        m_mainRect->setRect(own.left() * width, own.top() * height, own.width() * width, own.height() * height);
    }
    if (map.contains(kMainRectPosKey)) {
        const QPointF position = map.value(kMainRectPosKey).toPointF();
        m_mainRect->setPos(position.x() * width, position.y() * height);
    }
    layoutItems();
}
