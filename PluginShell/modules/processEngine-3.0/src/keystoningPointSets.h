#pragma once

#include "engineState.h"

#include <QPointF>
#include <QVector>

#include <vector>

// The starting positions of the perspective tools' points, normalised to the
// picture. Points that still equal one of these sets carry no correction.
const QVector<QVector<QPointF>>& predefinedKeystoningPointSets();

// True when the points equal one of the predefined sets exactly
// (same count, same order, same values).
bool isPredefinedKeystoningPattern(const QVector<QPointF>& points);

// Exact equality of two point lists (QPointF's own comparison is fuzzy).
bool samePoints(const QVector<QPointF>& first, const QVector<QPointF>& second);

// The points as the engine keeps them, and back.
std::vector<NormalizedPoint> toSessionPoints(const QVector<QPointF>& points);
QVector<QPointF> toQtPoints(const std::vector<NormalizedPoint>& points);
