// Symbols of the main window's tool bar.

#include "glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace Glyphs {

void arrowHead(QPainter& painter, QPointF from, QPointF tip, qreal length, const QColor& ink)
{
    // The direction runs from `from` to `tip`. The two back corners lie `length` behind the tip at
    // ±28° from that direction. Example: from (0,0), tip (10,0), length 4 gives corners near
    // (6.47, 1.88) and (6.47, -1.88).
    const qreal angle = qAtan2(tip.y() - from.y(), tip.x() - from.x());
    const qreal spread = qDegreesToRadians(28.0);
    QPolygonF head;
    head << tip << tip - QPointF(qCos(angle - spread), qSin(angle - spread)) * length
         << tip - QPointF(qCos(angle + spread), qSin(angle + spread)) * length;
    // The caller's pen and brush are saved and restored, so glyphs can keep stroking with their
    // own pen afterwards. Filling without a pen keeps the head from growing by the stroke width.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(head);
    painter.restore();
}

void openFile(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF back;
    // The folder back with its tab is an open polyline. It stops at 0.45, where the front flap's
    // top edge takes over.
    back << at(b, 0.05, 0.85) << at(b, 0.05, 0.2) << at(b, 0.35, 0.2) << at(b, 0.42, 0.3) << at(b, 0.85, 0.3)
         << at(b, 0.85, 0.45);
    p.drawPolyline(back);
    QPolygonF front;
    // The front flap is a slanted quadrilateral sharing the bottom-left point with the back.
    front << at(b, 0.05, 0.85) << at(b, 0.22, 0.45) << at(b, 0.98, 0.45) << at(b, 0.8, 0.85);
    p.drawPolygon(front);
}

void saveFile(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF body;
    // The body has its top-right corner cut off. The next two rectangles are the shutter and the
    // label.
    body << at(b, 0.1, 0.1) << at(b, 0.75, 0.1) << at(b, 0.9, 0.25) << at(b, 0.9, 0.9) << at(b, 0.1, 0.9);
    p.drawPolygon(body);
    p.drawRect(QRectF(at(b, 0.28, 0.1), at(b, 0.68, 0.35)));
    p.drawRect(QRectF(at(b, 0.25, 0.55), at(b, 0.75, 0.9)));
}

namespace {

// An arc over the top ending in an arrow on the side the picture turns to.
void rotation(QPainter& p, const QRectF& b, const QColor& ink, bool clockwise)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(at(b, 0.1, 0.12), at(b, 0.9, 0.92));
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock. Both
    // cases trace the upper half of the ellipse: clockwise from 9 o'clock with a negative span, or
    // counter-clockwise from 3 o'clock. Both end at y 0.52, the middle of 0.12..0.92.
    p.drawArc(arc, clockwise ? 180 * 16 : 0, clockwise ? -180 * 16 : 180 * 16);
    const qreal x = clockwise ? 0.9 : 0.1;
    // The arrow points downward on the side where the arc ends: right for clockwise, left
    // otherwise. Its head length is 0.34 of the box width.
    arrowHead(p, at(b, x, 0.4), at(b, x, 0.72), b.width() * 0.34, ink);
    // The picture being turned.
    p.drawRect(QRectF(at(b, 0.38, 0.45), at(b, 0.62, 0.72)));
}

} // namespace

// Left means counter-clockwise, so the arrow sits at x 0.1.
void rotateLeft(QPainter& p, const QRectF& b, const QColor& ink) { rotation(p, b, ink, false); }
void rotateRight(QPainter& p, const QRectF& b, const QColor& ink) { rotation(p, b, ink, true); }

void singleView(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.12, 0.2), at(b, 0.88, 0.8)));
}

void doubleView(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.02, 0.25), at(b, 0.46, 0.75)));
    // Two equal panes with a gap of 0.08 of the width between them.
    p.drawRect(QRectF(at(b, 0.54, 0.25), at(b, 0.98, 0.75)));
}

void fitToWindow(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at(b, 0.3, 0.3), at(b, 0.7, 0.7)));
    // Head length follows the box width only.
    const qreal head = b.width() * 0.2;
    const QPointF corners[] = {at(b, 0.05, 0.05), at(b, 0.95, 0.05), at(b, 0.95, 0.95), at(b, 0.05, 0.95)};
    const QPointF inner[] = {at(b, 0.25, 0.25), at(b, 0.75, 0.25), at(b, 0.75, 0.75), at(b, 0.25, 0.75)};
    // Both arrays list corners in the same order, so index i pairs each inner point with its
    // corner and every arrow points outward.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(inner[i], corners[i]);
        arrowHead(p, inner[i], corners[i], head, ink);
    }
}

void actualSize(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(b, 0.05, 0.05), at(b, 0.68, 0.68)));
    // The handle is drawn 1.6 times thicker than the lens ring.
    p.setPen(inkPen(b, ink, 1.6));
    p.drawLine(at(b, 0.62, 0.62), at(b, 0.95, 0.95));
    // "1:1" inside the lens.
    p.setPen(inkPen(b, ink));
    // Two bars and two dots spell "1:1".
    p.drawLine(at(b, 0.22, 0.24), at(b, 0.22, 0.5));
    p.drawLine(at(b, 0.5, 0.24), at(b, 0.5, 0.5));
    p.drawPoint(at(b, 0.36, 0.3));
    p.drawPoint(at(b, 0.36, 0.45));
}

void hand(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPainterPath palm;
    // The outline starts at the thumb's base. Each of the four fingers rises, rounds its tip with
    // a quadratic curve and drops part way before the next one starts. The path then sweeps under
    // the palm and round the thumb back to the start point.
    palm.moveTo(at(b, 0.25, 0.55));
    palm.lineTo(at(b, 0.25, 0.25));
    palm.quadTo(at(b, 0.31, 0.15), at(b, 0.37, 0.25));
    palm.lineTo(at(b, 0.37, 0.45));
    palm.lineTo(at(b, 0.37, 0.12));
    palm.quadTo(at(b, 0.44, 0.02), at(b, 0.5, 0.12));
    palm.lineTo(at(b, 0.5, 0.45));
    palm.lineTo(at(b, 0.5, 0.15));
    palm.quadTo(at(b, 0.57, 0.05), at(b, 0.63, 0.15));
    palm.lineTo(at(b, 0.63, 0.47));
    palm.lineTo(at(b, 0.63, 0.27));
    palm.quadTo(at(b, 0.7, 0.18), at(b, 0.76, 0.27));
    palm.lineTo(at(b, 0.76, 0.65));
    palm.quadTo(at(b, 0.74, 0.95), at(b, 0.48, 0.95));
    palm.quadTo(at(b, 0.3, 0.95), at(b, 0.12, 0.62));
    palm.quadTo(at(b, 0.1, 0.5), at(b, 0.25, 0.55));
    p.drawPath(palm);
}

void grid(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    const QRectF frame(at(b, 0.1, 0.1), at(b, 0.9, 0.9));
    p.drawRect(frame);
    for (int i = 1; i < 3; ++i) {
        // i = 1 and 2 give 0.367 and 0.633, splitting the 0.1..0.9 frame into thirds.
        const qreal f = 0.1 + 0.8 * i / 3.0;
        p.drawLine(at(b, f, 0.1), at(b, f, 0.9));
        p.drawLine(at(b, 0.1, f), at(b, 0.9, f));
    }
}

void fastPreview(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    QPolygonF bolt;
    // The six points form a closed, unfilled lightning bolt.
    bolt << at(b, 0.6, 0.02) << at(b, 0.22, 0.55) << at(b, 0.48, 0.55) << at(b, 0.38, 0.98) << at(b, 0.8, 0.42)
         << at(b, 0.53, 0.42);
    p.drawPolygon(bolt);
}

void cropFrame(QPainter& p, const QRectF& b, const QColor& ink)
{
    // Two crossing L-shapes form crop marks, drawn 1.3 times heavier than normal.
    p.setPen(inkPen(b, ink, 1.3));
    p.setBrush(Qt::NoBrush);
    QPolygonF first;
    first << at(b, 0.25, 0.02) << at(b, 0.25, 0.75) << at(b, 0.98, 0.75);
    QPolygonF second;
    second << at(b, 0.02, 0.25) << at(b, 0.75, 0.25) << at(b, 0.75, 0.98);
    p.drawPolyline(first);
    p.drawPolyline(second);
}

void fullScreen(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    const qreal head = b.width() * 0.22;
    const QPointF centre = b.center();
    const QPointF corners[] = {at(b, 0.08, 0.08), at(b, 0.92, 0.08), at(b, 0.92, 0.92), at(b, 0.08, 0.92)};
    for (const QPointF& corner : corners) {
        // Each line starts 35% of the way from the centre to its corner. Example: corner 0.08 with
        // centre 0.5 gives a start of 0.353, so the arrows point outward.
        const QPointF from = centre + (corner - centre) * 0.35;
        p.drawLine(from, corner);
        arrowHead(p, from, corner, head, ink);
    }
}

void leaveFullScreen(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    const qreal head = b.width() * 0.22;
    const QPointF centre = b.center();
    const QPointF corners[] = {at(b, 0.05, 0.05), at(b, 0.95, 0.05), at(b, 0.95, 0.95), at(b, 0.05, 0.95)};
    for (const QPointF& corner : corners) {
        // Reversed: the line runs from the corner to 30% of the way out from the centre, and the
        // head points inward. Example: corner 0.05 gives a tip at 0.365.
        const QPointF tip = centre + (corner - centre) * 0.3;
        p.drawLine(corner, tip);
        arrowHead(p, corner, tip, head, ink);
    }
}

} // namespace Glyphs
