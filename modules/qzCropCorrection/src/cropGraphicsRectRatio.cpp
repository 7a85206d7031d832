// The crop frame's aspect ratio: the conversions, fitting a new ratio into the
// frame, and keeping a fixed ratio when the picture changes its proportions.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropRect.h"
#include "utilsDll/logging.h"

#include <QGraphicsScene>

bool CCropGraphicsRect::isRatioFree() const
{
    return qFuzzyCompare(m_aspectRatio, -1.0);
}

// Neither free nor unset.
bool CCropGraphicsRect::isRatioInForce() const
{
    return !isRatioFree() && m_aspectRatio != 0;
}

qreal CCropGraphicsRect::heightForWidth(qreal width) const
{
    return isRatioInForce() ? width / m_aspectRatio : width;
}

qreal CCropGraphicsRect::widthForHeight(qreal height) const
{
    return isRatioInForce() ? height * m_aspectRatio : height;
}

void CCropGraphicsRect::setCropRatio(qreal ratio)
{
    m_aspectRatio = ratio;
    for (CCropPoint* point : cropPoints())
        point->setCropRatioValue(unconstrainedRatioToZero(ratio));
}

void CCropGraphicsRect::setCropRatioAndMoveRect(qreal ratio)
{
    setCropRatio(ratio);
    if (qFuzzyCompare(ratio, -1.0) || !hasFrame())
        return;
    applyRatioToRect();
    layoutItems();
}

// The largest frame of the ratio inside the current one, about the same
// centre, kept inside the scene.
void CCropGraphicsRect::applyRatioToRect()
{
    const qreal oldWidth = m_mainRect->rect().width();
    const qreal oldHeight = m_mainRect->rect().height();
    qreal width = oldWidth;
    qreal height = heightForWidth(oldWidth);
    if (oldHeight < height) {
        height = oldHeight;
        width = widthForHeight(oldHeight);
    }
    if (height < kMinimumSize) {
        height = kMinimumSize;
        width = widthForHeight(kMinimumSize);
    }
    if (width < kMinimumSize) {
        width = kMinimumSize;
        height = heightForWidth(kMinimumSize);
    }

    const QPointF centre = sceneCropRect().center();
    QPointF topLeft = centre - QPointF(width / 2, height / 2);
    if (const QGraphicsScene* scene = frameScene()) {
        topLeft.setX(qMin(qMax(topLeft.x(), 0.0), scene->width() - width));
        topLeft.setY(qMin(qMax(topLeft.y(), 0.0), scene->height() - height));
    }
    placeFrame(topLeft, QSizeF(width, height));
}

// While the user crops by hand to a fixed ratio, a picture of other
// proportions gets a new centred frame of that ratio over two thirds of it,
// rather than edges that no longer have the ratio.
bool CCropGraphicsRect::refitRatioRectToScene(const QRectF& rect)
{
    ICorrectionModuleHost* host = m_module->host();
    if (!host || host->currentCorrectionId() != CorrectionId::Crop
        || m_module->cropTypeName() != QLatin1String("manualCrop") || qFuzzyCompare(m_module->engineCropRatio(), -1.0))
        return false;

    const qreal sceneWidth = rect.width();
    const qreal sceneHeight = rect.height();
    const qreal frameWidth = sceneWidth * (m_cropRect.right - m_cropRect.left);
    qreal frameWidthByRatio = sceneHeight * (m_cropRect.bottom - m_cropRect.top);
    if (isRatioInForce())
        frameWidthByRatio *= m_aspectRatio;
    if (qAbs(frameWidth - frameWidthByRatio) <= 1.0)
        return false;

    qreal height = sceneHeight * 2 / 3;
    qreal width = widthForHeight(height);
    if (!(sceneHeight > height && sceneWidth > width)) {
        width = sceneWidth * 2 / 3;
        height = heightForWidth(width);
        ASSERT_X(sceneHeight > height && sceneWidth > width, "two thirds of the picture hold the ratio");
    }
    placeFrame(QPointF((sceneWidth - width) / 2, (sceneHeight - height) / 2), QSizeF(width, height));
    layoutItems();
    m_cropRect = normalizedCropRect();
    setSceneRectChecked(rect);
    return true;
}
