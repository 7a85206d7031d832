#include "baseImageView/viewCoordinatesConverter.h"

#include "baseImageView/viewInterface.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

namespace {

// The crop's top-left corner in pixels of the scene the view shows; nothing
// without a crop or without a view.
QPointF cropOffset(const QRectF& crop, const QGraphicsView* view)
{
    if (!crop.isValid() || crop.isEmpty() || !view || !view->scene())
        return QPointF();
    const QRectF shown = view->scene()->sceneRect();
    return QPointF(crop.x() * shown.width() / crop.width(), crop.y() * shown.height() / crop.height());
}

// One direction of the pressed picture point, in screen pixels from the
// picture's start: centred when the picture fits, else scrolled.
double pressedOnScreen(double offset, double viewExtent, double pictureExtent, double cropStart, double zoom,
                       double scrolled)
{
    const double excess = pictureExtent - viewExtent;
    if (excess <= 0)
        return offset + pictureExtent * 0.5 + cropStart * zoom;
    return offset + cropStart * zoom + viewExtent * 0.5 + excess * scrolled;
}

double relativeToCrop(double coordinate, double cropStart)
{
    const double relative = coordinate - cropStart;
    return relative <= 0 ? 0 : qRound(relative);
}

// One direction of getXYCenter: the scroll position that brings the picture
// coordinate to the view's half-extent plus offset.
double scrollFor(double coordinate, double zoom, double offset, int half, double excess)
{
    if (excess <= 0)
        return 0.5;
    return qBound(0.0, (coordinate * zoom - offset - half) / excess, 1.0);
}

} // namespace

void CViewCoordinatesConverter::getPoints(IProcessEngine* engine, IViewInterface* view, const QPointF& viewPos,
                                          QSizeF& offset, QPointF& initialPoint, QPointF& resultPoint)
{
    ASSERT_X_RETURN(engine, "the converter needs the process engine");
    ASSERT_X_RETURN(view, "the converter needs a view");
    const double viewWidth = view->width();
    const double viewHeight = view->height();
    const double zoom = view->currentViewZoom() / 100.0;
    const QRectF shown = view->sceneRect();
    const QSizeF onScreen(shown.width() * zoom, shown.height() * zoom);
    double scrolledX = 0.5;
    double scrolledY = 0.5;
    view->getScrollBarPositions(&scrolledX, &scrolledY);
    const QRectF crop = engine->getEffectiveCropRect();

    offset = QSizeF(viewPos.x() - viewWidth * 0.5, viewPos.y() - viewHeight * 0.5);
    // The result view shows the cropped picture: its points are found in the uncropped one.
    const QPointF ownCrop = view->isInitial() ? QPointF() : cropOffset(crop, view);
    const double x = pressedOnScreen(offset.width(), viewWidth, onScreen.width(), ownCrop.x(), zoom, scrolledX);
    const double y = pressedOnScreen(offset.height(), viewHeight, onScreen.height(), ownCrop.y(), zoom, scrolledY);
    const QPointF pressed(qRound(x / zoom), qRound(y / zoom));

    QPointF resultCrop;
    if (view->isInitial()) {
        initialPoint = pressed;
        resultPoint = engine->mapPoint(pressed, 0);
        resultCrop = cropOffset(crop, qobject_cast<QGraphicsView*>(view->otherVisibleView()));
    } else {
        resultPoint = pressed;
        initialPoint = engine->mapPoint(pressed, 1);
        resultCrop = cropOffset(crop, view);
    }
    resultPoint = QPointF(relativeToCrop(resultPoint.x(), resultCrop.x()), relativeToCrop(resultPoint.y(), resultCrop.y()));
}

void CViewCoordinatesConverter::getXYCenter(IViewInterface* view, const QRectF& sceneRect, QSizeF offset,
                                            const QPointF& point, int zoomPercent, QPointF& position)
{
    ASSERT_X_RETURN(view, "the converter needs a view");
    const double zoom = zoomPercent / 100.0;
    const QSizeF onScreen(view->sceneRect().width() * zoom, sceneRect.height() * zoom);
    const int halfWidth = view->width() / 2;
    const int halfHeight = view->height() / 2;
    const double x = scrollFor(point.x(), zoom, offset.width(), halfWidth, onScreen.width() - view->width());
    const double y = scrollFor(point.y(), zoom, offset.height(), halfHeight, onScreen.height() - 2 * halfHeight);
    position = QPointF(x, y);
}

void CViewCoordinatesConverter::mapPointToOtherImage(IProcessEngine* engine, IViewInterface* view,
                                                     const QPointF& point, QPointF& otherPoint)
{
    ASSERT_X_RETURN(engine, "the converter needs the process engine");
    ASSERT_X_RETURN(view, "the converter needs a view");
    // The engine maps into and from the uncropped result; a result scene shows it cropped.
    const QRectF crop = engine->getEffectiveCropRect();
    if (view->isInitial()) {
        const QPointF resultCrop = cropOffset(crop, qobject_cast<QGraphicsView*>(view->otherVisibleView()));
        otherPoint = engine->mapPoint(point, 0) - resultCrop;
    } else {
        otherPoint = engine->mapPoint(point + cropOffset(crop, view), 1);
    }
}
