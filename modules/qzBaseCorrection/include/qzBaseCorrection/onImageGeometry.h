#pragma once

// The geometric questions of on-picture editing, in scene coordinates: is a
// point inside a rectangle or polygon, on a segment, where is its foot on a
// line, which point of an outline is nearest. A point within 6 scene units of
// an outline counts as on it, so handles can be grabbed at the border.
//
// The functions returning a plain QPointF answer "none" with the null point
// (0, 0), which a real answer at the scene origin cannot be told from; the
// find... forms say whether they found an answer and are the ones to call.

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <optional>

// The crop's "Unconstrained" ratio (-1) as the 0 that means no ratio.
qreal unconstrainedRatioToZero(const qreal& value);

bool isPointInPolygon(const QPolygonF& polygon, const QPointF& point);
// The outline runs bottomLeft, topLeft, topRight, bottomRight.
bool isPointInRect(const QRectF& rect, const QPointF& point);
// True for no points.
bool rectContainsPoints(const QRectF& rect, const QVector<QPointF>& points);
qreal pointsDistance(const QPointF& a, const QPointF& b);
// The foot of the perpendicular on the infinite line.
QPointF projectPointOnLine(const QLineF& line, const QPointF& point);
bool isPointOnSegment(const QLineF& segment, const QPointF& point);

std::optional<QPointF> findNearestPointOnLines(const QVector<QLineF>& segments, const QPointF& point);
// None for an empty rectangle.
std::optional<QPointF> findNearestPointOnRectSides(const QRectF& rect, const QPointF& point);
// The nearest vertex when no side answers; none for no points.
std::optional<QPointF> findNearestPointOnPolygon(const QVector<QPointF>& points, const QPointF& point);
std::optional<QPointF> findNearestPointOnRect(const QRectF& rect, const QPointF& point);

QPointF nearestPointOnLines(const QVector<QLineF>& segments, const QPointF& point);
QPointF nearestPointOnRectSides(const QRectF& rect, const QPointF& point);
QPointF nearestPointOnPolygon(const QVector<QPointF>& points, const QPointF& point);
QPointF nearestPointOnRect(const QRectF& rect, const QPointF& point);
