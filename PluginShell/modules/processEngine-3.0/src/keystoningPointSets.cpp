#include "keystoningPointSets.h"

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

bool isPredefinedKeystoningPattern(const QVector<QPointF>& points)
{
    for (const QVector<QPointF>& set : predefinedKeystoningPointSets()) {
        if (set.size() != points.size())
            continue;
        bool equal = true;
        for (int i = 0; i < set.size() && equal; ++i)
            equal = set[i].x() == points[i].x() && set[i].y() == points[i].y();
        if (equal)
            return true;
    }
    return false;
}
