// Turning a fixed ratio between landscape and portrait: a corner dragged so
// that the frame would rather stand than lie (or the reverse) rebuilds the
// frame from the opposite corner with the inverted ratio.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "cropEngineAccess.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropRect.h"

#include <QGraphicsScene>

namespace {

// Where the anchor stands in the corner order bottom-left, bottom-right,
// top-left, top-right.
int anchorCornerIndex(int cornerType)
{
    // Maps the dragged corner to the index of the opposite corner in the order of
    // cropFrameCornerOffsets. For example, RightTop dragged anchors at bottom-left, index 0.
    // LeftTop falls to the default, bottom-right, index 1.
    switch (cornerType) {
    case CCropPoint::RightTop:
        return 0;
    case CCropPoint::RightBottom:
        return 2;
    case CCropPoint::LeftBottom:
        return 3;
    default:
        return 1;
    }
}

} // namespace

bool CCropGraphicsRect::flipRatioIfDraggedAcross(CCropPoint* point, const QPointF& requested)
{
    // A ratio below 1e-7 in magnitude gives no turn, which also keeps the later 1 / m_aspectRatio
    // away from a near-zero divisor.
    if (qAbs(m_aspectRatio) < 1e-7)
        return false;
    QPointF anchor;
    // isBeyondAnchor also fills in the anchor. A ratio of exactly 1 looks the same either way, so
    // it is never turned.
    if (!point->isBeyondAnchor(requested, &anchor) || m_aspectRatio == 1)
        return false;
    const qreal dx = qAbs(requested.x() - anchor.x());
    const qreal dy = qAbs(requested.y() - anchor.y());
    // Below 1 the turn needs a drag wider than it is high: dx 30 and dy 10 turn it, dx 10 and dy
    // 30 do not. Above 1 the test is reversed.
    const bool across = m_aspectRatio < 1 ? dx > dy : dx < dy;
    return across && flipRatioOrientation(point->cornerType(), anchor);
}

bool CCropGraphicsRect::flipRatioOrientation(int cornerType, const QPointF& anchor)
{
    QGraphicsScene* scene = frameScene();
    // m_isPointsMovedByMainRect is set while layoutItems moves the handles itself, so its own
    // layout never triggers a turn.
    if (m_isPointsMovedByMainRect || isRatioFree() || !scene)
        return false;
    // The scene rectangle is rounded to whole units and kept for the check at the end.
    const QRectF sceneRect(scene->sceneRect().toRect());
    const qreal savedRatio = m_aspectRatio;
    if (m_aspectRatio != 0)
        m_aspectRatio = 1 / m_aspectRatio;

    const QSizeF oldSize = m_mainRect->rect().size();
    // Width and height are swapped, so a 200×100 frame is tried as 100×200 before the inverted
    // ratio fits it.
    QRectF size(0, 0, oldSize.height(), oldSize.width());
    QPointF topLeft = m_mainRect->pos();
    ratioRectForCorner(sceneRect, cornerType, anchor, &size, &topLeft);

    IProcessEngine* processEngine = engine();
    const QRectF picture = pictureRect();
    if (processEngine && m_module->isConstrainToImage() && !picture.isEmpty()) {
        const QVector<QPointF> corners = cropFrameCorners(topLeft, size.size());
        const int anchorIndex = anchorCornerIndex(cornerType);
        // The anchor corner stays where it was, so only the three moved corners are tested against
        // the uncorrected picture.
        for (int index = 0; index < corners.size(); ++index) {
            if (index == anchorIndex)
                continue;
            if (!isPointInRect(picture, processEngine->mapPoint(corners.at(index), SceneToPicture))) {
                // The ratio is put back before anything has been placed, so a refused turn leaves
                // the frame and its ratio as they were.
                m_aspectRatio = savedRatio;
                return false;
            }
        }
    }

    // The module is told first, then the frame is placed and laid out. Only after that do the
    // handles receive the new ratio.
    m_module->invertCropRatio();
    placeFrame(topLeft, size.size());
    layoutItems();
    for (CCropPoint* point : cropPoints())
        point->setCropRatioValue(m_aspectRatio);
    ASSERT_X(QRectF(scene->sceneRect().toRect()) == sceneRect, "turning the frame keeps the scene");
    return true;
}

// The frame of the ratio in force grown from the anchor towards the dragged
// corner, within the scene and at least the minimum high.
void CCropGraphicsRect::ratioRectForCorner(const QRectF& sceneRect, int cornerType, const QPointF& anchor,
                                           QRectF* size, QPointF* topLeft) const
{
    const qreal sceneWidth = sceneRect.width();
    const qreal sceneHeight = sceneRect.height();
    // The room from the anchor to the scene edges in the direction of the dragged corner. For
    // LeftTop the frame grows up and left, so the anchor's own x and y are the limits.
    qreal maxWidth = anchor.x();
    qreal maxHeight = anchor.y();
    switch (cornerType) {
    case CCropPoint::RightBottom:
        maxWidth = sceneWidth - anchor.x();
        maxHeight = sceneHeight - anchor.y();
        break;
    case CCropPoint::LeftBottom:
        maxHeight = sceneHeight - anchor.y();
        break;
    case CCropPoint::RightTop:
        maxWidth = sceneWidth - anchor.x();
        break;
    case CCropPoint::LeftTop:
        break;
    default:
        ASSERT_X(false, "only corners anchor a turn");
        break;
    }

    qreal width = size->width();
    qreal height = size->height();
    // The width is clamped first, then the height, and each clamp recomputes the other side from
    // the ratio. Example: anchor (500,400) in an 800×600 scene, RightBottom: width is capped at
    // 300 and height at 200.
    if (width > maxWidth) {
        width = maxWidth;
        height = heightForWidth(maxWidth);
    }
    if (height > maxHeight) {
        height = maxHeight;
        width = widthForHeight(maxHeight);
    }
    // Below the minimum, the height is raised to at least kMinimumSize, or to kMinimumSize / ratio
    // while a ratio is in force. The width always follows from the height on the next line.
    if (width < kMinimumSize)
        height = qMax(kMinimumSize, isRatioInForce() ? kMinimumSize / m_aspectRatio : kMinimumSize);
    else if (height < kMinimumSize)
        height = kMinimumSize;
    width = widthForHeight(height);

    switch (cornerType) {
    case CCropPoint::LeftBottom:
        *topLeft = QPointF(anchor.x() - width, anchor.y());
        break;
    case CCropPoint::RightTop:
        *topLeft = QPointF(anchor.x(), anchor.y() - height);
        break;
    case CCropPoint::RightBottom:
        // RightBottom keeps the topLeft the caller passed in, which is the main rectangle's
        // position.
        break;
    default:
        *topLeft = QPointF(anchor.x() - width, anchor.y() - height);
        break;
    }
    // Only the right and bottom edges are pulled back inside the scene; the left and top are not
    // checked.
    if (topLeft->x() + width > sceneWidth)
        topLeft->setX(sceneWidth - width);
    if (topLeft->y() + height > sceneHeight)
        topLeft->setY(sceneHeight - height);
    *size = QRectF(0, 0, width, height);
}
