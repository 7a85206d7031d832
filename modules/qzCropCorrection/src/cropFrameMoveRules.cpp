// What a drag or an arrow key of the main rectangle does to the crop frame:
// it moves as asked while it stays inside the canvas, or inside the
// uncorrected picture with "Constrain to image"; a corner that would leave
// is put on the outline when the other corners then stay inside.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "cropEngineAccess.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropRect.h"

void CCropGraphicsRect::onMainRectPosChanged(QPointF topLeft)
{
    if (!hasFrame())
        return;
    IProcessEngine* processEngine = engine();
    const bool constrained = processEngine && m_module->isConstrainToImage();
    const QSizeF size = m_mainRect->rect().size();
    const QVector<QPointF> offsets = cropFrameCornerOffsets(size);
    auto outlineCornersAt = [&](const QPointF& position) {
        const QVector<QPointF> corners = cropFrameCorners(position, size);
        return constrained ? processEngine->mapPoints(corners, SceneToPicture) : corners;
    };
    auto moveTo = [&](const QPointF& position) {
        m_mainRect->setPos(position);
        layoutItems();
    };

    const QRectF outline = constrained ? pictureRect() : canvasRect();
    if (outline.isEmpty()) {
        moveTo(topLeft);
        return;
    }
    const QVector<QPointF> corners = outlineCornersAt(topLeft);
    ASSERT_X_RETURN(corners.size() == offsets.size(), "the engine maps every corner");
    auto snappedTopLeft = [&](int index) -> std::optional<QPointF> {
        if (constrained)
            return snapPosToImageOutline(processEngine, outline, corners.at(index), offsets.at(index));
        const std::optional<QPointF> onOutline = findNearestPointOnRectSides(outline, corners.at(index));
        if (!onOutline)
            return std::nullopt;
        return *onOutline - offsets.at(index);
    };
    if (rectContainsPoints(outline, corners)) {
        moveTo(topLeft);
        return;
    }

    for (int index = 0; index < corners.size(); ++index) {
        if (isPointInRect(outline, corners.at(index)))
            continue;
        // A corner with no nearest point on the outline's sides is passed
        // over: the frame never jumps to the origin for it.
        const std::optional<QPointF> snapped = snappedTopLeft(index);
        if (!snapped)
            continue;
        QVector<QPointF> others = outlineCornersAt(*snapped);
        others.remove(index);
        if (rectContainsPoints(outline, others)) {
            moveTo(*snapped);
            return;
        }
    }
}

std::optional<QPointF> CCropGraphicsRect::snapPosToImageOutline(IProcessEngine* engine, const QRectF& picture,
                                                                const QPointF& mappedCorner,
                                                                const QPointF& cornerOffset) const
{
    const std::optional<QPointF> onOutline = findNearestPointOnRectSides(picture, mappedCorner);
    if (!onOutline)
        return std::nullopt;
    return engine->mapPoint(*onOutline, PictureToScene) - cornerOffset;
}
