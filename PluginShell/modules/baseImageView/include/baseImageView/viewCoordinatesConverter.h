#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class IProcessEngine;
class IViewInterface;

// The arithmetic that keeps a picture point in place when a view changes what
// it shows (a switch between the before and after picture, a zoom around the
// cursor, the hand tool moving the views together). View positions are
// widget pixels; offsets are taken from the centre of the view widget;
// picture points are pixels of the initial picture or of the uncropped
// result picture, which the process engine maps into each other.
class CViewCoordinatesConverter
{
public:
    // The view position's offset from the view centre and the picture point
    // under it, in the initial picture and in the result picture (the latter
    // relative to the crop, never negative).
    static void getPoints(IProcessEngine* engine, IViewInterface* view, const QPointF& viewPos, QSizeF& offset,
                          QPointF& initialPoint, QPointF& resultPoint);
    // The relative scroll position (0 to 1 per direction) that shows the
    // picture point at the view centre plus offset, at the given zoom.
    static void getXYCenter(IViewInterface* view, const QRectF& sceneRect, QSizeF offset, const QPointF& point,
                            int zoomPercent, QPointF& position);
    // The scene point of the view's picture, in the other picture.
    static void mapPointToOtherImage(IProcessEngine* engine, IViewInterface* view, const QPointF& point,
                                     QPointF& otherPoint);
};
