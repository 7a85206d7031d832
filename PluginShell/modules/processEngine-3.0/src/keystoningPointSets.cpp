/*
 * Holds the fixed starting point sets of the perspective tools and compares point lists against
 * them exactly; the conversion helpers copy points between the engine's own point type and Qt's,
 * keeping their order.
 */
#include "keystoningPointSets.h"

#include <algorithm>

const QVector<QVector<QPointF>>& predefinedKeystoningPointSets()
{
    // Built once on the first call and shared by every caller through the returned reference: five
    // sets of four points and two of eight.
    static const QVector<QVector<QPointF>> sets = {
        {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}},
        {{0.75, 0.25}, {0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}},
        {{0.25, 0.75}, {0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}},
        {{0.375, 0.75}, {0.625, 0.75}, {0.625, 0.25}, {0.375, 0.25},
         {0.75, 0.375}, {0.75, 0.625}, {0.25, 0.375}, {0.25, 0.625}},
        {{0.25, 0.375}, {0.25, 0.625}, {0.75, 0.625}, {0.75, 0.375},
         {0.625, 0.75}, {0.375, 0.75}, {0.625, 0.25}, {0.375, 0.25}},
    };
    return sets;
}

bool samePoints(const QVector<QPointF>& first, const QVector<QPointF>& second)
{
    // The four-iterator std::equal also compares lengths, so lists of different sizes are unequal;
    // a value off by 0.0000001 already differs.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); });
}

bool isPredefinedKeystoningPattern(const QVector<QPointF>& points)
{
    const QVector<QVector<QPointF>>& sets = predefinedKeystoningPointSets();
    // An empty list matches no set, since every set has points.
    return std::any_of(sets.begin(), sets.end(), [&](const QVector<QPointF>& set) { return samePoints(set, points); });
}

std::vector<NormalizedPoint> toSessionPoints(const QVector<QPointF>& points)
{
    std::vector<NormalizedPoint> converted;
    converted.reserve(std::size_t(points.size()));
    for (const QPointF& point : points)
        converted.push_back({point.x(), point.y()});
    return converted;
}

QVector<QPointF> toQtPoints(const std::vector<NormalizedPoint>& points)
{
    QVector<QPointF> converted;
    converted.reserve(int(points.size()));
    for (const NormalizedPoint& point : points)
        converted.append(QPointF(point.x, point.y));
    return converted;
}
