// Symbols of the corrections and their tools.

#include "glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace Glyphs {

namespace {

void dashedPen(QPainter& p, const QRectF& b, const QColor& ink)
{
    // Derived from inkPen with factor 0.8 and dashed. Flat caps end each dash exactly at its
    // length instead of extending it past its ends.
    QPen pen = inkPen(b, ink, 0.8);
    pen.setStyle(Qt::DashLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
}

void dot(QPainter& p, QPointF centre, qreal radius, const QColor& ink)
{
    // Saves and restores the painter state, so a dot leaves no NoPen behind.
    // perspectiveEightPoints draws its next line right after two dots and needs the ink pen still
    // set.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

// A grid whose lines bow outwards (barrel) by `bulge` of the box.
void bowedGrid(QPainter& p, const QRectF& b, const QColor& ink, qreal bulge)
{
    p.setPen(inkPen(b, ink, 0.9));
    p.setBrush(Qt::NoBrush);
    // Four lines each way at f = 0.15, 0.383, 0.617 and 0.85. The control point sits 2·bend off
    // the line and a quadratic curve's middle lies halfway to its control, so each midpoint bows
    // by bend. With bulge 0.1 the outer lines bow 0.07 outwards (0.15 reaches 0.08 and 0.85
    // reaches 0.92) and the inner ones about 0.023.
    for (int i = 0; i <= 3; ++i) {
        const qreal f = 0.15 + 0.7 * i / 3.0;
        const qreal bend = bulge * (2 * f - 1);
        QPainterPath vertical(at(b, f, 0.1));
        vertical.quadTo(at(b, f + 2 * bend, 0.5), at(b, f, 0.9));
        p.drawPath(vertical);
        QPainterPath horizontal(at(b, 0.1, f));
        horizontal.quadTo(at(b, 0.5, f + 2 * bend), at(b, 0.9, f));
        p.drawPath(horizontal);
    }
}

} // namespace

// A trapezoid narrowing to the top, with the two vertical lines it is
// corrected to.
void perspectiveVertical(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF keystone;
    keystone << at(b, 0.3, 0.1) << at(b, 0.7, 0.1) << at(b, 0.95, 0.9) << at(b, 0.05, 0.9);
    p.drawPolygon(keystone);
    // The solid outline is drawn first, then the pen switches to dashed for the verticals that
    // drop from the top corners at 0.3 and 0.7.
    dashedPen(p, b, ink);
    p.drawLine(at(b, 0.3, 0.1), at(b, 0.3, 0.9));
    p.drawLine(at(b, 0.7, 0.1), at(b, 0.7, 0.9));
}

// The same keystone lying on its side.
void perspectiveHorizontal(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF keystone;
    keystone << at(b, 0.1, 0.3) << at(b, 0.9, 0.05) << at(b, 0.9, 0.95) << at(b, 0.1, 0.7);
    p.drawPolygon(keystone);
    dashedPen(p, b, ink);
    p.drawLine(at(b, 0.1, 0.3), at(b, 0.9, 0.3));
    p.drawLine(at(b, 0.1, 0.7), at(b, 0.9, 0.7));
}

// A skewed quadrilateral with the rectangle its four corners become.
void perspectiveRectangle(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF quad;
    quad << at(b, 0.2, 0.12) << at(b, 0.85, 0.2) << at(b, 0.95, 0.88) << at(b, 0.05, 0.8);
    p.drawPolygon(quad);
    // Dots of 1.4 strokes radius mark all four quad corners. The dashed target rectangle takes x
    // 0.2 and 0.85 from the first two corners and spans y 0.2 to 0.8.
    const qreal r = stroke(b) * 1.4;
    for (const QPointF& corner : quad)
        dot(p, corner, r, ink);
    dashedPen(p, b, ink);
    p.drawRect(QRectF(at(b, 0.2, 0.2), at(b, 0.85, 0.8)));
}

// Four converging lines, two points each.
void perspectiveEightPoints(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    const QLineF lines[] = {
        QLineF(at(b, 0.25, 0.08), at(b, 0.12, 0.92)), QLineF(at(b, 0.75, 0.08), at(b, 0.88, 0.92)),
        QLineF(at(b, 0.05, 0.2), at(b, 0.95, 0.28)), QLineF(at(b, 0.05, 0.8), at(b, 0.95, 0.72))};
    // Dots sit at a quarter and three quarters along each line: two per line, eight in all.
    const qreal r = stroke(b) * 1.3;
    for (const QLineF& line : lines) {
        p.drawLine(line);
        dot(p, line.pointAt(0.25), r, ink);
        dot(p, line.pointAt(0.75), r, ink);
    }
}

// The intensity buttons carry their text; their symbol sits at the left:
// a rectangle fully straightened, or a slightly converging one.
void intensityFull(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.2, 0.15), at(b, 0.8, 0.85)));
}

void intensityNatural(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF shape;
    // The top edge is 0.46 wide against 0.64 at the base, a gentler convergence than
    // perspectiveVertical's 0.4 against 0.9.
    shape << at(b, 0.27, 0.15) << at(b, 0.73, 0.15) << at(b, 0.82, 0.85) << at(b, 0.18, 0.85);
    p.drawPolygon(shape);
}

void horizontalLines(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink, 1.2));
    p.drawLine(at(b, 0.1, 0.3), at(b, 0.9, 0.3));
    p.drawLine(at(b, 0.1, 0.7), at(b, 0.9, 0.7));
}

void verticalLines(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink, 1.2));
    p.drawLine(at(b, 0.3, 0.1), at(b, 0.3, 0.9));
    p.drawLine(at(b, 0.7, 0.1), at(b, 0.7, 0.9));
}

// A tilted line and the level line it is turned onto, with a spirit-level bubble.
void levelHorizontal(QPainter& p, const QRectF& b, const QColor& ink)
{
    // The dashed tilted line goes first, so the thicker solid level line (factor 1.3) and the vial
    // draw over it. The vial's corner radius of 3 is in pixels and does not scale with the box.
    dashedPen(p, b, ink);
    p.drawLine(at(b, 0.05, 0.72), at(b, 0.95, 0.38));
    p.setPen(inkPen(b, ink, 1.3));
    p.drawLine(at(b, 0.05, 0.55), at(b, 0.95, 0.55));
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(b, 0.3, 0.12), at(b, 0.7, 0.32)), 3, 3);
    // The bubble sits at the vial's centre: x halfway between 0.3 and 0.7, y halfway between 0.12
    // and 0.32.
    dot(p, at(b, 0.5, 0.22), stroke(b) * 1.4, ink);
}

void levelVertical(QPainter& p, const QRectF& b, const QColor& ink)
{
    dashedPen(p, b, ink);
    // The same layout turned on its side: the level line is at x 0.45 and the vial to its right
    // has its bubble at (0.78, 0.5).
    p.drawLine(at(b, 0.3, 0.05), at(b, 0.62, 0.95));
    p.setPen(inkPen(b, ink, 1.3));
    p.drawLine(at(b, 0.45, 0.05), at(b, 0.45, 0.95));
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(b, 0.68, 0.3), at(b, 0.88, 0.7)), 3, 3);
    dot(p, at(b, 0.78, 0.5), stroke(b) * 1.4, ink);
}

// A barrel-distorted grid with a lens: corrected from the calibration module.
void distortionAutomatic(QPainter& p, const QRectF& b, const QColor& ink)
{
    bowedGrid(p, b, ink, 0.1);
    p.setPen(inkPen(b, ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // A lens circle of radius 0.16 of the box, drawn with pen factor 1.2 over the grid.
    p.drawEllipse(at(b, 0.5, 0.5), b.width() * 0.16, b.height() * 0.16);
}

// A barrel-distorted grid with a slider: corrected by hand.
void distortionManual(QPainter& p, const QRectF& b, const QColor& ink)
{
    // The grid gets only the top 75% of the box, so its fractions are of that shorter box. The
    // bottom quarter holds the slider track at 0.9, with a knob of two strokes' radius at 0.62.
    bowedGrid(p, QRectF(b.left(), b.top(), b.width(), b.height() * 0.75), ink, 0.1);
    p.setPen(inkPen(b, ink));
    p.drawLine(at(b, 0.1, 0.9), at(b, 0.9, 0.9));
    dot(p, at(b, 0.62, 0.9), stroke(b) * 2.0, ink);
}

// A cylinder: horizontal and vertical volume correction.
void volumeCylindrical(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.2, 0.05), at(b, 0.8, 0.25)));
    p.drawLine(at(b, 0.2, 0.15), at(b, 0.2, 0.85));
    p.drawLine(at(b, 0.8, 0.15), at(b, 0.8, 0.85));
    // The top ellipse is complete, but the base is only its lower half: it starts at 180° (9
    // o'clock) and spans 180° counter-clockwise through 6 o'clock.
    p.drawArc(QRectF(at(b, 0.2, 0.75), at(b, 0.8, 0.95)), 180 * 16, 180 * 16);
}

// A sphere: diagonal volume correction.
void volumeSpherical(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    const QRectF ball(at(b, 0.08, 0.08), at(b, 0.92, 0.92));
    p.drawEllipse(ball);
    // Horizontal and vertical ellipses inside the ball, each 0.24 of the box across its narrow
    // side.
    p.drawEllipse(QRectF(at(b, 0.08, 0.38), at(b, 0.92, 0.62)));
    p.drawEllipse(QRectF(at(b, 0.38, 0.08), at(b, 0.62, 0.92)));
}

void camera(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(b, 0.05, 0.3), at(b, 0.95, 0.88)), 1.5, 1.5);
    p.drawRect(QRectF(at(b, 0.35, 0.15), at(b, 0.65, 0.3)));
    p.drawEllipse(at(b, 0.5, 0.59), b.width() * 0.18, b.height() * 0.18);
}

void lens(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.08, 0.08), at(b, 0.92, 0.92)));
    p.drawEllipse(QRectF(at(b, 0.3, 0.3), at(b, 0.7, 0.7)));
}

void pictureFile(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF page;
    // The page outline has its top-right corner cut from (0.62, 0.05) to (0.85, 0.28). Inside it
    // an open polyline of peaks is drawn.
    page << at(b, 0.15, 0.05) << at(b, 0.62, 0.05) << at(b, 0.85, 0.28) << at(b, 0.85, 0.95) << at(b, 0.15, 0.95);
    p.drawPolygon(page);
    QPolygonF mountain;
    mountain << at(b, 0.25, 0.82) << at(b, 0.45, 0.55) << at(b, 0.58, 0.7) << at(b, 0.66, 0.62) << at(b, 0.76, 0.82);
    p.drawPolyline(mountain);
}

} // namespace Glyphs
