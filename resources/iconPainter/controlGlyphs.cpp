// Symbols of small controls: check boxes, arrows, panel and dock buttons.

#include "glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace Glyphs {

namespace {

// Saves and restores the painter state, so the caller's pen and brush survive this filled,
// outline-free triangle.
void triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& ink)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF() << a << b << c);
    p.restore();
}

// Angles are in degrees, counter-clockwise from 3 o'clock as Qt counts arcs, and drawArc takes
// sixteenths, hence the ×16. A negative span runs clockwise.
void circularArrow(QPainter& p, const QRectF& b, const QColor& ink, int startDegrees, int spanDegrees)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(at(b, 0.12, 0.12), at(b, 0.88, 0.88));
    p.drawArc(circle, startDegrees * 16, spanDegrees * 16);
    const qreal endAngle = qDegreesToRadians(qreal(startDegrees + spanDegrees));
    const QPointF centre = circle.center();
    const qreal radius = circle.width() / 2;
    // The end point uses -sin because screen y grows downwards. For resetOne (start 90, span 270)
    // the end angle is 360°, so end is (centre.x + radius, centre.y), the 3 o'clock point.
    const QPointF end = centre + QPointF(qCos(endAngle), -qSin(endAngle)) * radius;
    const qreal direction = spanDegrees > 0 ? 1 : -1;
    // This is the direction of travel at the end, flipped for clockwise spans. In the resetOne
    // case it is (0,-1), pointing up the screen, which matches counter-clockwise travel at 3
    // o'clock.
    const QPointF tangent(-qSin(endAngle) * direction, -qCos(endAngle) * direction);
    // arrowHead gets a point half a radius back along the tangent and then one 0.2 radius beyond
    // the arc end. This is the same from-then-to order that doubleArrow uses from the centre
    // outwards.
    arrowHead(p, end - tangent * radius * 0.5, end + tangent * radius * 0.2, b.width() * 0.32, ink);
}

} // namespace

void checkMark(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink, 1.5));
    p.setBrush(Qt::NoBrush);
    QPolygonF mark;
    mark << at(b, 0.15, 0.55) << at(b, 0.42, 0.8) << at(b, 0.88, 0.2);
    p.drawPolyline(mark);
}

void emptyBox(QPainter& p, const QRectF& b, const QColor& ink)
{
    // A 1-pixel pen on a rectangle inset by half a pixel covers exactly the outermost ring of
    // pixels instead of straddling two. The fill is translucent black (alpha 60) whatever the ink.
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
}

void checkedBox(QPainter& p, const QRectF& b, const QColor& ink)
{
    emptyBox(p, b, ink);
    // The mark is drawn in the box shrunk by 2 px on each side, so a 13x13 check box gets its mark
    // within 9x9.
    checkMark(p, b.adjusted(2, 2, -2, -2), ink);
}

void radioOff(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

void radioOn(QPainter& p, const QRectF& b, const QColor& ink)
{
    radioOff(p, b, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The dot radius is 0.22 of the width, which is 2.86 px in the 13x13 radio buttons.
    p.drawEllipse(b.center(), b.width() * 0.22, b.height() * 0.22);
}

void arrowLeft(QPainter& p, const QRectF& b, const QColor& ink)
{
    // The left and right triangles span 0.1 to 0.9 on both axes with the tip at mid-height. The up
    // and down triangles span 0.15 to 0.85 vertically.
    triangle(p, at(b, 0.9, 0.1), at(b, 0.9, 0.9), at(b, 0.1, 0.5), ink);
}

void arrowRight(QPainter& p, const QRectF& b, const QColor& ink)
{
    triangle(p, at(b, 0.1, 0.1), at(b, 0.1, 0.9), at(b, 0.9, 0.5), ink);
}

void arrowUp(QPainter& p, const QRectF& b, const QColor& ink)
{
    triangle(p, at(b, 0.1, 0.85), at(b, 0.9, 0.85), at(b, 0.5, 0.15), ink);
}

void arrowDown(QPainter& p, const QRectF& b, const QColor& ink)
{
    triangle(p, at(b, 0.1, 0.15), at(b, 0.9, 0.15), at(b, 0.5, 0.85), ink);
}

// A drawing pin seen from the side (pinned) or lying (not pinned).
void pinned(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.32, 0.08), at(b, 0.68, 0.5)));
    p.drawLine(at(b, 0.18, 0.5), at(b, 0.82, 0.5));
    p.drawLine(at(b, 0.5, 0.5), at(b, 0.5, 0.95));
}

void unpinned(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.5, 0.32), at(b, 0.92, 0.68)));
    p.drawLine(at(b, 0.5, 0.18), at(b, 0.5, 0.82));
    p.drawLine(at(b, 0.5, 0.5), at(b, 0.05, 0.5));
}

// An arrow down (show more options) or up (hide them).
void showOptions(QPainter& p, const QRectF& b, const QColor& ink)
{
    triangle(p, at(b, 0.25, 0.35), at(b, 0.75, 0.35), at(b, 0.5, 0.7), ink);
}

void hideOptions(QPainter& p, const QRectF& b, const QColor& ink)
{
    triangle(p, at(b, 0.25, 0.65), at(b, 0.75, 0.65), at(b, 0.5, 0.3), ink);
}

void resetOne(QPainter& p, const QRectF& b, const QColor& ink) { circularArrow(p, b, ink, 90, 270); }

// A waste bin: deletes the file of what the header belongs to.
void wasteBin(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawLine(at(b, 0.1, 0.22), at(b, 0.9, 0.22));
    p.drawLine(at(b, 0.38, 0.08), at(b, 0.62, 0.08));
    QPolygonF bin;
    bin << at(b, 0.2, 0.22) << at(b, 0.28, 0.95) << at(b, 0.72, 0.95) << at(b, 0.8, 0.22);
    p.drawPolyline(bin);
    p.drawLine(at(b, 0.5, 0.38), at(b, 0.5, 0.8));
}

void resetAll(QPainter& p, const QRectF& b, const QColor& ink)
{
    // Draws the same circular arrow as resetOne plus a centred cross of ±0.15.
    circularArrow(p, b, ink, 90, 270);
    p.setPen(inkPen(b, ink));
    p.drawLine(at(b, 0.5, 0.35), at(b, 0.5, 0.65));
    p.drawLine(at(b, 0.35, 0.5), at(b, 0.65, 0.5));
}

// A camera shutter circle with a record dot; the recall is an arrow into a tray.
void takeSnapshot(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.08, 0.08), at(b, 0.92, 0.92)));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(b.center(), b.width() * 0.2, b.height() * 0.2);
}

void recallSnapshot(QPainter& p, const QRectF& b, const QColor& ink)
{
    // With a negative span the arc runs clockwise from 200° by 300°, ending at -100°, and
    // circularArrow flips the tangent so the head follows that direction.
    circularArrow(p, b, ink, 200, -300);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(b.center(), b.width() * 0.12, b.height() * 0.12);
}

void magnifierSmall(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.05, 0.05), at(b, 0.7, 0.7)));
    p.drawLine(at(b, 0.62, 0.62), at(b, 0.95, 0.95));
    p.drawLine(at(b, 0.22, 0.38), at(b, 0.53, 0.38));
}

void magnifierBig(QPainter& p, const QRectF& b, const QColor& ink)
{
    magnifierSmall(p, b, ink);
    // Reuses the pen that magnifierSmall left set. This vertical stroke turns its minus at y 0.38
    // into a plus centred on the lens, whose centre is at 0.375.
    p.drawLine(at(b, 0.38, 0.22), at(b, 0.38, 0.53));
}

void help(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.05, 0.05), at(b, 0.95, 0.95)));
    // The question mark is two cubic curves running from the hook's left end down to the stem at
    // 0.62, followed by a dot at 0.77 with radius stroke(b).
    QPainterPath question(at(b, 0.35, 0.38));
    question.cubicTo(at(b, 0.35, 0.18), at(b, 0.68, 0.18), at(b, 0.65, 0.4));
    question.cubicTo(at(b, 0.62, 0.52), at(b, 0.5, 0.5), at(b, 0.5, 0.62));
    p.drawPath(question);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(at(b, 0.5, 0.77), stroke(b), stroke(b));
}

// A cog wheel.
void preferences(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    const QPointF centre = b.center();
    const qreal outer = b.width() * 0.45;
    const qreal inner = b.width() * 0.33;
    QPolygonF wheel;
    const int teeth = 8;
    // The wheel has 32 vertices 11.25° apart, four per tooth. i % 4 values 0 and 1 sit on the
    // outer radius and 2 and 3 on the inner, giving 8 flat-topped teeth. For the 29-px-wide box
    // the radii are 13.05 and 9.57.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = 2 * M_PI * i / (teeth * 4);
        const qreal radius = (i % 4 < 2) ? outer : inner;
        wheel << centre + QPointF(qCos(angle), qSin(angle)) * radius;
    }
    p.drawPolygon(wheel);
    p.drawEllipse(centre, b.width() * 0.13, b.width() * 0.13);
}

void sliderThumb(QPainter& p, const QRectF& b, const QColor& ink)
{
    // The outline colour is fixed; only the fill follows the ink.
    p.setPen(QPen(QColor("#1e1e1e"), 1));
    p.setBrush(ink);
    p.drawEllipse(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The on-image node of the perspective and horizon tools: a ring with a
// centre dot, light enough to be seen on any picture.
void linePoint(QPainter& p, const QRectF& b, const QColor& ink)
{
    // The dark ring is drawn first and wider (2.2 strokes against 1.2), so once the ink ring
    // covers its middle a dark rim stays on both sides of it.
    p.setPen(QPen(QColor(0, 0, 0, 160), stroke(b) * 2.2));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = b.adjusted(stroke(b) * 1.5, stroke(b) * 1.5, -stroke(b) * 1.5, -stroke(b) * 1.5);
    p.drawEllipse(ring);
    p.setPen(QPen(ink, stroke(b) * 1.2));
    p.drawEllipse(ring);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(b.center(), stroke(b), stroke(b));
}

// Starts at 60° and sweeps 280° counter-clockwise to 340°, leaving an 80° gap.
void refresh(QPainter& p, const QRectF& b, const QColor& ink) { circularArrow(p, b, ink, 60, 280); }

void download(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.drawLine(at(b, 0.5, 0.05), at(b, 0.5, 0.6));
    // The head is given 0.3 and then 0.72 on the vertical axis, the same from-then-to order used
    // elsewhere, so it points down past the shaft's end at 0.6.
    arrowHead(p, at(b, 0.5, 0.3), at(b, 0.5, 0.72), b.width() * 0.4, ink);
    QPolygonF tray;
    tray << at(b, 0.08, 0.65) << at(b, 0.08, 0.92) << at(b, 0.92, 0.92) << at(b, 0.92, 0.65);
    p.setBrush(Qt::NoBrush);
    // The tray is a three-sided polyline, open at the top.
    p.drawPolyline(tray);
}

void addPreset(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink, 1.5));
    p.drawLine(at(b, 0.5, 0.15), at(b, 0.5, 0.85));
    p.drawLine(at(b, 0.15, 0.5), at(b, 0.85, 0.5));
}

void noImage(QPainter& p, const QRectF& b, const QColor& ink)
{
    pictureFile(p, b, ink);
    p.setPen(inkPen(b, ink));
    // A slash from the bottom-left to the top-right corner across the picture outline.
    p.drawLine(at(b, 0.05, 0.95), at(b, 0.95, 0.05));
}

} // namespace Glyphs
