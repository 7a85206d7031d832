/*
 * A mask item over the whole scene that darkens everything but the crop, at an alpha taken from
 * the opacity value. The crop comes in through onCropRectChanged. The item's state saves and
 * restores through the shared fraction blob, and it can be armed to hide itself at the next scene
 * rect change.
 */
#include "qzCropCorrection/cropOverlayRect.h"

#include "cropItemLooks.h"
#include "cropItemState.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QRegion>

CCropOverlayRect::CCropOverlayRect(const QString& name, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_name(name)
{
    setObjectName(name);
    setZValue(kCropOverlayZ);
    setPen(Qt::NoPen);
}

void CCropOverlayRect::setHideOnSceneRectChange(bool on)
{
    m_hideOnSceneRectChange = on;
}

void CCropOverlayRect::onCropRectChanged(QRectF rect)
{
    // The mask is sized to the scene again on every crop change, so it follows a scene that grew
    // or shrank.
    if (QGraphicsScene* itemScene = scene())
        setRect(itemScene->sceneRect());
    m_cropRect = rect;
    update();
}

void CCropOverlayRect::setBackgroundOpacity(int opacity)
{
    // Inverted: an opacity of 0 gives a fully opaque black mask and 255 gives none; 300 is clamped
    // to 255.
    m_maskAlpha = 255 - qBound(0, opacity, 255);
    update();
}

void CCropOverlayRect::sceneRectChanged()
{
    if (!m_hideOnSceneRectChange)
        return;
    // One shot: the flag clears, so later scene changes leave the mask as it is.
    m_hideOnSceneRectChange = false;
    hide();
}

// The crop and a one-unit border around it stay bright.
void CCropOverlayRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_cropRect.isEmpty())
        return;
    // The filled area reaches two units past the scene on each side.
    const QRect picture = (scene() ? scene()->sceneRect() : rect()).toRect().adjusted(-2, -2, 2, 2);
    const QRect kept = m_cropRect.toRect().adjusted(-1, -1, 1, 1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Filling only outside the enlarged crop leaves the crop and its border unshaded.
    painter->setClipRegion(QRegion(picture).subtracted(QRegion(kept)));
    painter->fillRect(picture, QColor(0, 0, 0, m_maskAlpha));
    painter->restore();
}

QByteArray CCropOverlayRect::toByteArray() const
{
    return cropItemStateBytes(scene(), CropItemState{m_cropRect, pos(), isVisible()});
}

void CCropOverlayRect::restoreState(const QByteArray& state)
{
    QGraphicsScene* itemScene = scene();
    CropItemState restored{m_cropRect, pos(), isVisible()};
    // The current values go in as defaults, so an entry the blob lacks keeps its value. A false
    // return means there is no scene, and nothing changes.
    if (!restoreCropItemState(state, itemScene, &restored))
        return;
    setRect(itemScene->sceneRect());
    m_cropRect = restored.cropRect;
    setPos(restored.position);
    setVisible(restored.visible);
    update();
}
