/*
 * Geometry helpers for keeping points on a picture's outline. They test inclusion in rectangles
 * and polygons with a 6-unit tolerance, project points onto infinite lines, and find the nearest
 * outline point of a segment list, rectangle or polygon. The find… functions return nothing when
 * they find no point. The nearest… wrappers turn that case into (0,0).
 */
#include "qzBaseCorrection/onImageGeometry.h"

#include <QtMath>

namespace {

// How near an outline a point may be and still count as on it.
const qreal kOnSegmentTolerance = 6.0;
// Below this difference of its ends' coordinates a line is axis-parallel.
const qreal kAxisParallel = 1e-7;

// True when value lies between the two ends, in either order, widened by slack. Value 5 with ends
// 10 and 0 passes.
bool isWithin(qreal value, qreal first, qreal second, qreal slack)
{
    return (value <= first + slack && second <= value + slack) || (first <= value + slack && value <= second + slack);
}

// Vertex i to i + 1, then the closing side from the first vertex to the last.
QVector<QLineF> closedOutline(const QVector<QPointF>& points)
{
    // Four points give four sides. Two points give the same segment twice, and one point gives a
    // single zero-length line.
    QVector<QLineF> outline;
    for (int i = 0; i + 1 < points.size(); ++i)
        outline.append(QLineF(points[i], points[i + 1]));
    if (!points.isEmpty())
        outline.append(QLineF(points.first(), points.last()));
    return outline;
}

QVector<QPointF> rectOutline(const QRectF& rect)
{
    // Corner order bottomLeft, topLeft, topRight, bottomRight, which closedOutline turns into the
    // four sides.
    return {rect.bottomLeft(), rect.topLeft(), rect.topRight(), rect.bottomRight()};
}

// The foot of the point on the segment, when it lies within the segment's
// exact range and the way from it to the point crosses no other side.
std::optional<QPointF> footWithClearView(const QVector<QLineF>& segments, int index, const QPointF& point)
{
    const QLineF& segment = segments[index];
    const QPointF foot = projectPointOnLine(segment, point);
    const QLineF connection(foot, point);
    // When the point lies on the segment's own line, foot and point coincide and no crossing is
    // found. Such points are handled by the first pass of findNearestPointOnLines.
    if (connection.intersects(segment, nullptr) == QLineF::NoIntersection)
        return std::nullopt;
    // Exact range, no slack: the foot must fall within the segment's own ends.
    if (!isWithin(foot.x(), segment.x1(), segment.x2(), 0) || !isWithin(foot.y(), segment.y1(), segment.y2(), 0))
        return std::nullopt;
    // Another side blocks the way only where it is crossed away from this segment, so sides
    // meeting this one at a shared corner do not count.
    for (int other = 0; other < segments.size(); ++other) {
        QPointF crossing;
        if (other != index && connection.intersects(segments[other], &crossing) == QLineF::BoundedIntersection &&
            !isPointOnSegment(segment, crossing))
            return std::nullopt;
    }
    return foot;
}

} // namespace

qreal unconstrainedRatioToZero(const qreal& value)
{
    // Returns 0 when value is −1 within a relative 1e-12, and otherwise returns value unchanged.
    // For example, −1 gives 0 and 0.5 stays 0.5.
    return qAbs(value + 1.0) <= 1e-12 * qMin(qAbs(value), 1.0) ? 0.0 : value;
}

bool isPointInPolygon(const QPolygonF& polygon, const QPointF& point)
{
    if (polygon.isEmpty())
        return false;
    // Sides are checked too, so points within 6 units of the outline count as inside even when
    // they lie just outside it.
    if (polygon.containsPoint(point, Qt::OddEvenFill))
        return true;
    for (const QLineF& side : closedOutline(polygon))
        if (isPointOnSegment(side, point))
            return true;
    return false;
}

bool isPointInRect(const QRectF& rect, const QPointF& point)
{
    // With the side tolerance, a point up to 6 units outside the rectangle still counts as inside.
    return isPointInPolygon(QPolygonF(rectOutline(rect)), point);
}

bool rectContainsPoints(const QRectF& rect, const QVector<QPointF>& points)
{
    for (const QPointF& point : points)
        if (!isPointInRect(rect, point))
            return false;
    // Also true for an empty list.
    return true;
}

qreal pointsDistance(const QPointF& a, const QPointF& b)
{
    return qSqrt((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()));
}

// Foot of the perpendicular on the infinite line, not clamped to the segment. For line (0,0)-(2,2)
// and point (2,0): f = 2, x = (0 + 2)/(1 + 1) = 1, y = 2 − 1 = 1, giving (1,1).
QPointF projectPointOnLine(const QLineF& line, const QPointF& point)
{
    const qreal dy = line.y2() - line.y1();
    // A nearly horizontal line keeps the point's x and takes the line's y. A nearly vertical one,
    // below, keeps y and takes the line's x.
    if (qAbs(dy) < kAxisParallel)
        return QPointF(point.x(), line.y2());
    const qreal dx = line.x2() - line.x1();
    if (qAbs(dx) < kAxisParallel)
        return QPointF(line.x2(), point.y());
    const qreal f = dx * point.x() / dy + point.y();
    const qreal x = (dy * line.x1() / dx + (f - line.y1())) / (dy / dx + dx / dy);
    return QPointF(x, f - dx * x / dy);
}

bool isPointOnSegment(const QLineF& segment, const QPointF& point)
{
    const QPointF foot = projectPointOnLine(segment, point);
    // Written as a negation, so a NaN distance counts as off the segment.
    if (!(pointsDistance(point, foot) < kOnSegmentTolerance))
        return false;
    // The foot must lie within the segment's bounding box widened by the tolerance.
    return isWithin(foot.x(), segment.x1(), segment.x2(), kOnSegmentTolerance) &&
           isWithin(foot.y(), segment.y1(), segment.y2(), kOnSegmentTolerance);
}

// A point on a segment takes the first such segment's foot, not the nearest.
std::optional<QPointF> findNearestPointOnLines(const QVector<QLineF>& segments, const QPointF& point)
{
    // A point already on the outline snaps onto it.
    for (const QLineF& segment : segments)
        if (isPointOnSegment(segment, point))
            return projectPointOnLine(segment, point);

    std::optional<QPointF> nearest;
    qreal nearestDistance = 0;
    for (int i = 0; i < segments.size(); ++i) {
        const std::optional<QPointF> candidate = footWithClearView(segments, i, point);
        if (!candidate)
            continue;
        const qreal distance = pointsDistance(*candidate, point);
        // Among the feet with a clear view the shortest wins. On a tie the earlier segment is
        // kept, and no candidate gives nothing.
        if (!nearest || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<QPointF> findNearestPointOnRectSides(const QRectF& rect, const QPointF& point)
{
    // An empty rectangle has no sides to snap to.
    if (rect.isEmpty())
        return std::nullopt;
    return findNearestPointOnLines({QLineF(rect.bottomRight(), rect.bottomLeft()),
                                    QLineF(rect.bottomLeft(), rect.topLeft()), QLineF(rect.topLeft(), rect.topRight()),
                                    QLineF(rect.topRight(), rect.bottomRight())},
                                   point);
}

std::optional<QPointF> findNearestPointOnPolygon(const QVector<QPointF>& points, const QPointF& point)
{
    // Falls back to the nearest vertex when no side yields a foot. With rect (0,0,100,100) and
    // point (120,−20), both feet fall outside their sides' ends, so the corner (100,0) is
    // returned. An empty point list gives nothing.
    if (const std::optional<QPointF> onSide = findNearestPointOnLines(closedOutline(points), point))
        return onSide;
    std::optional<QPointF> nearest;
    qreal nearestDistance = 0;
    for (const QPointF& vertex : points) {
        const qreal distance = pointsDistance(vertex, point);
        if (!nearest || distance < nearestDistance) {
            nearest = vertex;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<QPointF> findNearestPointOnRect(const QRectF& rect, const QPointF& point)
{
    return findNearestPointOnPolygon(rectOutline(rect), point);
}

QPointF nearestPointOnLines(const QVector<QLineF>& segments, const QPointF& point)
{
    // When nothing is found the result is (0,0), which cannot be told apart from a real point at
    // the origin.
    return findNearestPointOnLines(segments, point).value_or(QPointF());
}

QPointF nearestPointOnRectSides(const QRectF& rect, const QPointF& point)
{
    return findNearestPointOnRectSides(rect, point).value_or(QPointF());
}

QPointF nearestPointOnPolygon(const QVector<QPointF>& points, const QPointF& point)
{
    return findNearestPointOnPolygon(points, point).value_or(QPointF());
}

QPointF nearestPointOnRect(const QRectF& rect, const QPointF& point)
{
    return findNearestPointOnRect(rect, point).value_or(QPointF());
}
