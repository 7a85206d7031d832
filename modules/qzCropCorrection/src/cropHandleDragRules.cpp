// What a drag of one of the eight handles does to the crop frame: the frame
// stays on the canvas, or on the uncorrected picture with "Constrain to
// image", keeps its ratio and never gets smaller than the minimum.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "cropEngineAccess.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropRect.h"

void CCropGraphicsRect::onPointPosWillChanged(CCropPoint* point, QPointF constrainedPosition,
                                              QPointF requestedPosition)
{
    if (!hasFrame() || !point)
        return;
    if (flipRatioIfDraggedAcross(point, requestedPosition) || m_isPointsMovedByMainRect)
        return;
    IProcessEngine* processEngine = engine();
    if (!processEngine)
        return;

    // Free, the handle slides along the canvas edge; with a ratio the frame
    // stops where the pointer left the canvas.
    QPointF target = constrainedPosition;
    const QRectF canvas = canvasRect();
    if (!canvas.isEmpty() && !canvas.contains(target)) {
        if (!isRatioFree())
            return;
        target = findNearestPointOnRect(canvas, target).value_or(target);
    }
    const bool constrained = m_module->isConstrainToImage();
    const QRectF picture = pictureRect();
    if (constrained && !picture.isEmpty() && isRatioFree()) {
        const QPointF onPicture = processEngine->mapPoint(target, SceneToPicture);
        if (!picture.contains(onPicture))
            target = processEngine->mapPoint(findNearestPointOnRect(picture, onPicture).value_or(onPicture),
                                             PictureToScene);
    }

    // The sides the handle does not own stay where they were; an edge handle
    // with a ratio grows the other side about the frame's middle line.
    const QPointF leftTop = m_leftTop->pos();
    const QPointF rightBottom = m_rightBottom->pos();
    const qreal oldWidth = rightBottom.x() - leftTop.x();
    const qreal oldHeight = rightBottom.y() - leftTop.y();
    QSizeF size;
    QPointF topLeft;
    if (point == m_leftTop) {
        size = QSizeF(rightBottom.x() - target.x(), rightBottom.y() - target.y());
        topLeft = target;
    } else if (point == m_rightBottom) {
        size = QSizeF(target.x() - leftTop.x(), target.y() - leftTop.y());
        topLeft = leftTop;
    } else if (point == m_rightTop) {
        size = QSizeF(target.x() - leftTop.x(), rightBottom.y() - target.y());
        topLeft = QPointF(leftTop.x(), rightBottom.y() - size.height());
    } else if (point == m_leftBottom) {
        size = QSizeF(rightBottom.x() - target.x(), target.y() - leftTop.y());
        topLeft = QPointF(target.x(), leftTop.y());
    } else if (point == m_middleTop || point == m_middleBottom) {
        const qreal height = point == m_middleTop ? rightBottom.y() - target.y() : target.y() - leftTop.y();
        size = QSizeF(isRatioFree() ? oldWidth : widthForHeight(height), height);
        const QPointF opposite = point == m_middleTop ? m_middleBottom->pos() : m_middleTop->pos();
        topLeft = QPointF(opposite.x() - size.width() / 2,
                          point == m_middleTop ? opposite.y() - size.height() : opposite.y());
    } else if (point == m_leftMiddle || point == m_rightMiddle) {
        const qreal width = point == m_leftMiddle ? rightBottom.x() - target.x() : target.x() - leftTop.x();
        size = QSizeF(width, isRatioFree() ? oldHeight : heightForWidth(width));
        const QPointF opposite = point == m_leftMiddle ? m_rightMiddle->pos() : m_leftMiddle->pos();
        topLeft = QPointF(point == m_leftMiddle ? opposite.x() - size.width() : opposite.x(),
                          opposite.y() - size.height() / 2);
    } else {
        return;
    }
    enforceMinimumSize(point, &topLeft, &size);

    const QVector<QPointF> corners = cropFrameCorners(topLeft, size);
    if (constrained && !picture.isEmpty()) {
        if (!rectContainsPoints(picture, processEngine->mapPoints(corners, SceneToPicture)))
            return;
    } else if (!constrained && !canvas.isEmpty()) {
        if (!rectContainsPoints(canvas, corners))
            return;
    }
    placeFrame(topLeft, size);
    layoutItems();
}

// A drag past the opposite side leaves the minimum, on the side the handle
// does not own.
void CCropGraphicsRect::enforceMinimumSize(CCropPoint* point, QPointF* topLeft, QSizeF* size) const
{
    const qreal ratio = m_aspectRatio == 0 ? 1 : m_aspectRatio;
    auto widenToMinimum = [&] {
        size->setWidth(kMinimumSize);
        if (!isRatioFree())
            size->setHeight(kMinimumSize / ratio);
        reanchor(point, topLeft, *size);
    };
    if (size->width() < kMinimumSize)
        widenToMinimum();
    if (size->height() < kMinimumSize) {
        if (!isRatioFree())
            size->setWidth(kMinimumSize * ratio);
        size->setHeight(kMinimumSize);
        reanchor(point, topLeft, *size);
    }
    if (size->width() < kMinimumSize)
        widenToMinimum();
}

void CCropGraphicsRect::reanchor(CCropPoint* point, QPointF* topLeft, const QSizeF& size) const
{
    if (!isRatioFree()) {
        if (point == m_middleTop || point == m_middleBottom)
            topLeft->setX(m_middleTop->x() - size.width() / 2);
        if (point == m_leftMiddle || point == m_rightMiddle)
            topLeft->setY(m_rightMiddle->y() - size.height() / 2);
    }
    if (point == m_leftBottom || point == m_leftMiddle || point == m_leftTop)
        topLeft->setX(m_rightMiddle->x() - size.width());
    if (point == m_leftTop || point == m_middleTop || point == m_rightTop)
        topLeft->setY(m_middleBottom->y() - size.height());
}
