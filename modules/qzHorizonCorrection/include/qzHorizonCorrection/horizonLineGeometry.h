#pragma once

// The geometry of the horizon line that needs no module: the angle of a line
// for a tool, the engine's horizontal/vertical ratio applied to a point, and
// a line kept inside a polygon.

#include "Orvo/Dictionary.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>

#include <optional>

// The tools of the horizon correction.
enum HorizonTool
{
    NoHorizonTool = 0,
    HorizontalHorizonTool = 1,
    VerticalHorizonTool = 2
};

// The rotation in degrees that levels the line from `first` to `second` for
// the tool: the horizontal tool orders the ends by x, the vertical tool by y.
// Scene y grows downwards, so with the horizontal tool a line whose right end
// is lower gives a negative angle. None for a line shorter than 1e-7.
std::optional<double> lineAngle(QPointF first, QPointF second, int tool);

// The point as the engine's horizontal/vertical ratio stretches it
// (forward), or back (not forward); unchanged without a ratio or intensity.
QPointF scalePointByHVRatio(const QPointF& point, const Orvo::Dictionary& parameters, bool forward);

// The line through the centre of the polygon's bounding box with the given
// line's slope, cut at the first two sides it crosses; none when it crosses
// fewer than two.
std::optional<QLineF> centredLineInPolygon(const QPolygonF& polygon, const QLineF& line);

// The line with an end outside the rectangle brought back to its border;
// the line as it is when both ends lie inside.
QLineF lineKeptInRect(const QRectF& rect, const QLineF& line);
