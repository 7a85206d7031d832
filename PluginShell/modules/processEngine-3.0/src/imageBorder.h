#pragma once

#include <QPointF>
#include <QSizeF>

// The point of the border of the picture rectangle (0, 0, size) that is
// nearest to a point outside it, in picture pixels. A point within the
// tolerance of a side is taken onto that side; otherwise the perpendicular
// foot on a side is taken when it falls on that side and its line to the
// point crosses no other side; otherwise the nearest corner.
QPointF nearestPointOnImageBorder(const QSizeF& imageSize, const QPointF& point,
                                  qreal tolerance = 6.0);
