#pragma once

// Comparing positions the views work out in floating point.

#include <QPointF>
#include <QtGlobal>

inline bool closeTo(const QPointF& a, const QPointF& b, qreal tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}
