/*
 * Plane geometry for the horizon line: a line's angle for each tool, scaling a point by the
 * engine's horizontal/vertical ratio, and clipping a line into a rectangle or polygon. Crossings
 * of a line with bounded sides, with corner duplicates merged, feed both lineKeptInRect and
 * centredLineInPolygon. lineKeptInRect falls back to centredLineInPolygon when it finds no usable
 * crossing.
 */
#include "qzHorizonCorrection/horizonLineGeometry.h"

#include "Orvo/ParameterKeys.h"

#include <QRectF>
#include <QVector>
#include <QtMath>

#include <utility>

namespace {

// Lines shorter than this get no angle from lineAngle.
const double kShortestLine = 1e-7;

int intOr(const Orvo::Dictionary& parameters, const char* key, int fallback)
{
    bool read = false;
    // The fallback is used when the key is missing or its value cannot be read as an int.
    const int value = parameters.GetValueForKey(key).AsInt(&read);
    return read ? value : fallback;
}

bool onSegment(const QLineF& segment, const QPointF& point)
{
    // The tolerance grows with the segment's length and is at least 1e-9, so a crossing with
    // rounding error at an end still counts.
    const double fuzz = 1e-9 * qMax(1.0, segment.length());
    const QRectF box = QRectF(segment.p1(), segment.p2()).normalized().adjusted(-fuzz, -fuzz, fuzz, fuzz);
    return box.contains(point);
}

// Where the line meets the sides, both taken as bounded segments, in the
// order of the sides; a crossing shared by two sides (a corner) counts once.
QVector<QPointF> crossings(const QVector<QLineF>& sides, const QLineF& line)
{
    QVector<QPointF> found;
    for (const QLineF& side : sides) {
        QPointF point;
        if (side.intersects(line, &point) == QLineF::NoIntersection || !onSegment(side, point) ||
            !onSegment(line, point))
            continue;
        bool known = false;
        for (const QPointF& other : found)
            known = known || QLineF(other, point).length() < 1e-9;
        if (!known)
            found.append(point);
    }
    return found;
}

QVector<QLineF> sidesOf(const QPolygonF& polygon)
{
    QVector<QLineF> sides;
    for (int i = 0; i + 1 < polygon.size(); ++i)
        sides.append(QLineF(polygon[i], polygon[i + 1]));
    // The closing side runs last to first only for more than two points; two points give a single
    // side.
    if (polygon.size() > 2)
        sides.append(QLineF(polygon.first(), polygon.last()));
    return sides;
}

} // namespace

std::optional<double> lineAngle(QPointF first, QPointF second, int tool)
{
    // The ends are ordered left to right (horizontal tool) or top to bottom (vertical tool), so
    // the sign depends on the slope, not on the drawing direction.
    if ((tool == HorizontalHorizonTool && first.x() > second.x()) ||
        (tool == VerticalHorizonTool && first.y() > second.y()))
        std::swap(first, second);
    const double dx = second.x() - first.x();
    const double dy = second.y() - first.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (qAbs(length) < kShortestLine)
        return std::nullopt;
    // a is the angle from the x axis in 0..90. Horizontal tool, (0,0)–(10,10): a=45 and dy>0,
    // giving -45. Vertical tool, (0,0)–(1,10): a≈84.3 and dx>0, giving ≈5.7.
    const double a = qRadiansToDegrees(std::acos(qAbs(dx) / length));
    switch (tool) {
    case VerticalHorizonTool:
        return dx < 0 ? -(90 - a) : 90 - a;
    case HorizontalHorizonTool:
        return dy > 0 ? -a : a;
    default:
        return a;
    }
}

QPointF scalePointByHVRatio(const QPointF& point, const Orvo::Dictionary& parameters, bool forward)
{
    const int ratio = intOr(parameters, Orvo::Keys::kKeystoningHVRatio, 0);
    const int intensity = intOr(parameters, Orvo::Keys::kKeystoningBlendingIntensity, 100);
    const int scale = intOr(parameters, Orvo::Keys::kKeystoningScale, 100);
    // Any zero leaves the point unchanged, which also keeps scale out of the divisors.
    if (ratio == 0 || intensity == 0 || scale == 0)
        return point;
    // Example with ratio 20, intensity 100, scale 100: l=1.2, sx=1, sy=100/120≈0.833. A ratio of
    // -20 gives l=1/1.2 and sy=1.2.
    double l = qAbs(ratio) / 100.0 + 1;
    if (ratio < 0)
        l = 1 / l;
    const double m = intensity / 100.0;
    const double sx = m * 100 / scale + 1 - m;
    const double sy = m * 100 / (scale * l) + 1 - m;
    return forward ? QPointF(point.x() * sx, point.y() * sy) : QPointF(point.x() / sx, point.y() / sy);
}

std::optional<QLineF> centredLineInPolygon(const QPolygonF& polygon, const QLineF& line)
{
    const QRectF box = polygon.boundingRect();
    const QPointF centre = box.center();
    QLineF centred;
    // A vertical line through the box centre when the input has no dx. Otherwise a line with the
    // same slope through the centre, spanning the box width.
    if (line.dx() == 0) {
        centred = QLineF(centre.x(), box.bottom(), centre.x(), box.top());
    } else {
        const double slope = line.dy() / line.dx();
        centred = QLineF(box.right(), centre.y() + slope * (box.right() - centre.x()), box.left(),
                         centre.y() + slope * (box.left() - centre.x()));
    }
    const QVector<QPointF> found = crossings(sidesOf(polygon), centred);
    if (found.size() < 2)
        return std::nullopt;
    // The first two crossings in side order. Empty when fewer than two are found.
    return QLineF(found[0], found[1]);
}

QLineF lineKeptInRect(const QRectF& rect, const QLineF& line)
{
    const bool firstInside = rect.contains(line.p1());
    const bool secondInside = rect.contains(line.p2());
    // Both ends inside (edges count as inside): unchanged.
    if (firstInside && secondInside)
        return line;
    const QVector<QLineF> sides{QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.bottomLeft(), rect.bottomRight()),
                                QLineF(rect.topLeft(), rect.bottomLeft()), QLineF(rect.topRight(), rect.bottomRight())};
    // Sides in the order top, bottom, left, right. Clipping (50,50)–(150,50) against (0,0,100,100)
    // finds only the right side, at (100,50), and returns (50,50)–(100,50).
    const QVector<QPointF> found = line.length() > 0 ? crossings(sides, line) : QVector<QPointF>();
    if (found.size() == 1)
        return firstInside ? QLineF(line.p1(), found[0]) : QLineF(found[0], line.p2());
    if (found.size() == 2)
        return QLineF(found[0], found[1]);
    const QPolygonF outline(QVector<QPointF>{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()});
    // No crossing: a line with the same slope through the rectangle's centre. If even that fails,
    // the original line is returned.
    return centredLineInPolygon(outline, line).value_or(line);
}
