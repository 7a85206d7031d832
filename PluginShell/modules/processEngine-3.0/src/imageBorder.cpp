/*
 * Finds where a point meets the picture rectangle's border. The four sides are built from the
 * corners as left, top, right and bottom and tried in that order, first for a point within
 * tolerance, then for perpendicular feet; the nearest corner is the last resort.
 */
#include "imageBorder.h"

#include <QLineF>
#include <QRectF>

#include <array>
#include <cmath>
#include <QVector>

namespace {

constexpr qreal kAxisEpsilon = 1e-7;

QPointF perpendicularFoot(const QLineF& edge, const QPointF& point)
{
    // A side parallel to an axis takes the point's other coordinate directly; only a slanted edge
    // needs the projection below.
    if (std::abs(edge.y1() - edge.y2()) < kAxisEpsilon)
        return QPointF(point.x(), edge.y2());
    if (std::abs(edge.x1() - edge.x2()) < kAxisEpsilon)
        return QPointF(edge.x2(), point.y());
    const QPointF direction = edge.p2() - edge.p1();
    const qreal t = QPointF::dotProduct(point - edge.p1(), direction)
                    / QPointF::dotProduct(direction, direction);
    return edge.p1() + t * direction;
}

QRectF edgeBounds(const QLineF& edge)
{
    return QRectF(edge.p1(), edge.p2()).normalized();
}

bool liesOnEdge(const QLineF& edge, const QPointF& point, qreal tolerance)
{
    const QPointF foot = perpendicularFoot(edge, point);
    const QRectF widened = edgeBounds(edge).adjusted(-tolerance, -tolerance, tolerance, tolerance);
    return QLineF(point, foot).length() < tolerance && widened.contains(foot);
}

bool withinEdgeRange(const QLineF& edge, const QPointF& point)
{
    const QRectF bounds = edgeBounds(edge);
    return point.x() >= bounds.left() && point.x() <= bounds.right() && point.y() >= bounds.top()
           && point.y() <= bounds.bottom();
}

template <class Points>
QPointF nearestOf(const Points& points, const QPointF& to)
{
    QPointF best = points.front();
    qreal bestDistance = QLineF(best, to).length();
    for (const QPointF& candidate : points) {
        const qreal distance = QLineF(candidate, to).length();
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QPointF nearestPointOnImageBorder(const QSizeF& imageSize, const QPointF& point, qreal tolerance)
{
    const QRectF rect(QPointF(0, 0), imageSize);
    const std::array<QPointF, 4> corners = {rect.bottomLeft(), rect.topLeft(), rect.topRight(),
                                            rect.bottomRight()};
    const std::array<QLineF, 4> edges = {QLineF(corners[0], corners[1]), QLineF(corners[1], corners[2]),
                                         QLineF(corners[2], corners[3]), QLineF(corners[0], corners[3])};

    for (const QLineF& edge : edges) {
        // The first side in order wins: in a 100x80 picture, (-2, -3) is within 6 of the left side
        // and gives (0, -3).
        if (liesOnEdge(edge, point, tolerance))
            return perpendicularFoot(edge, point);
    }

    QVector<QPointF> candidates;
    for (const QLineF& edge : edges) {
        const QPointF foot = perpendicularFoot(edge, point);
        const QLineF toPoint(foot, point);
        if (toPoint.intersects(edge, nullptr) == QLineF::NoIntersection || !withinEdgeRange(edge, foot))
            continue;
        bool crossesAnotherEdge = false;
        for (const QLineF& other : edges) {
            QPointF crossing;
            if (&other == &edge || toPoint.intersects(other, &crossing) != QLineF::BoundedIntersection)
                continue;
            // A crossing within tolerance of this side, such as a shared corner, does not count.
            // In a 100x80 picture, for (150, 40) the left side's line crosses the right side at
            // (100, 40) and is dropped, leaving the right side's foot (100, 40).
            if (!liesOnEdge(edge, crossing, tolerance)) {
                crossesAnotherEdge = true;
                break;
            }
        }
        if (!crossesAnotherEdge)
            candidates.append(foot);
    }

    if (!candidates.isEmpty())
        return nearestOf(candidates, point);
    // No foot qualified, as for (150, -50) beside a corner, where every foot falls off its side;
    // the top-right corner (100, 0) is then the nearest.
    return nearestOf(corners, point);
}
