#include "keystoningPointSets.h"

#include <algorithm>

const QVector<QVector<QPointF>>& predefinedKeystoningPointSets()
{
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
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); });
}

bool isPredefinedKeystoningPattern(const QVector<QPointF>& points)
{
    const QVector<QVector<QPointF>>& sets = predefinedKeystoningPointSets();
    return std::any_of(sets.begin(), sets.end(), [&](const QVector<QPointF>& set) { return samePoints(set, points); });
}
