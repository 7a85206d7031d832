#pragma once

#include <QPointF>
#include <QVector>

// The starting positions of the perspective tools' points, normalised to the
// picture. Points that still equal one of these sets carry no correction.
const QVector<QVector<QPointF>>& predefinedKeystoningPointSets();

// True when the points equal one of the predefined sets exactly
// (same count, same order, same values).
bool isPredefinedKeystoningPattern(const QVector<QPointF>& points);
