/*
 * Declares the symbol routines that all share the Glyph signature (a painter, a box and one ink
 * colour), grouped as tool-bar, correction and control symbols, plus inline helpers that place
 * points and size pens relative to the box. A routine can use at() for each point and inkPen() for
 * its pen, so the same code draws the symbol correctly at any box size. The only helper a routine
 * needs to call explicitly is arrowHead(), for arrows whose direction is given by two points.
 */
#pragma once

#include "iconSet.h"

#include <QPainter>
#include <QRectF>

// Symbols of the pictures, each drawn into a box with one ink colour.
// Coordinates are fractions of the box, so every symbol scales.
namespace Glyphs {

// A point of the box given in fractions of its width and height.
inline QPointF at(const QRectF& box, qreal fx, qreal fy)
{
    // Fractions 0 and 1 map to the box's left/top and right/bottom edges. Fractions outside that
    // range land outside the box. Example: for box (2, 2, 20, 20), at(box, 0.5, 0.25) gives (12,
    // 7).
    return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height());
}

// The stroke width that keeps a symbol legible at its size.
inline qreal stroke(const QRectF& box)
{
    // Uses the shorter side, so wide or tall boxes do not get strokes that are too heavy. Example:
    // a 26-pixel box gives a width of 2. Any box under 13 pixels is clamped to 1, so lines never
    // get thinner than one pixel.
    return qMax<qreal>(1.0, qMin(box.width(), box.height()) / 13.0);
}

// The scale multiplies the base stroke for emphasised parts, as in the 1.6 magnifier handle. Round
// caps and joins keep line ends and corners soft at small sizes.
inline QPen inkPen(const QRectF& box, const QColor& ink, qreal scale = 1.0)
{
    return QPen(ink, stroke(box) * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An arrow head at `tip` pointing away from `from`.
void arrowHead(QPainter& painter, QPointF from, QPointF tip, qreal length, const QColor& ink);

// Tool bar
void openFile(QPainter&, const QRectF&, const QColor&);
void saveFile(QPainter&, const QRectF&, const QColor&);
// rotateLeft and rotateRight share one helper and differ only in the arc's direction and the side
// where the arrow head sits.
void rotateLeft(QPainter&, const QRectF&, const QColor&);
void rotateRight(QPainter&, const QRectF&, const QColor&);
void singleView(QPainter&, const QRectF&, const QColor&);
void doubleView(QPainter&, const QRectF&, const QColor&);
void fitToWindow(QPainter&, const QRectF&, const QColor&);
void actualSize(QPainter&, const QRectF&, const QColor&);
void hand(QPainter&, const QRectF&, const QColor&);
void grid(QPainter&, const QRectF&, const QColor&);
void fastPreview(QPainter&, const QRectF&, const QColor&);
void cropFrame(QPainter&, const QRectF&, const QColor&);
void fullScreen(QPainter&, const QRectF&, const QColor&);
// Uses the same four-corner layout as fullScreen, but its arrows run from the corners toward the
// centre.
void leaveFullScreen(QPainter&, const QRectF&, const QColor&);

// Corrections
void perspectiveVertical(QPainter&, const QRectF&, const QColor&);
void perspectiveHorizontal(QPainter&, const QRectF&, const QColor&);
void perspectiveRectangle(QPainter&, const QRectF&, const QColor&);
void perspectiveEightPoints(QPainter&, const QRectF&, const QColor&);
void intensityFull(QPainter&, const QRectF&, const QColor&);
void intensityNatural(QPainter&, const QRectF&, const QColor&);
void horizontalLines(QPainter&, const QRectF&, const QColor&);
void verticalLines(QPainter&, const QRectF&, const QColor&);
void levelHorizontal(QPainter&, const QRectF&, const QColor&);
void levelVertical(QPainter&, const QRectF&, const QColor&);
void distortionAutomatic(QPainter&, const QRectF&, const QColor&);
void distortionManual(QPainter&, const QRectF&, const QColor&);
void volumeCylindrical(QPainter&, const QRectF&, const QColor&);
void volumeSpherical(QPainter&, const QRectF&, const QColor&);
void camera(QPainter&, const QRectF&, const QColor&);
void lens(QPainter&, const QRectF&, const QColor&);
void pictureFile(QPainter&, const QRectF&, const QColor&);

// Controls
void checkMark(QPainter&, const QRectF&, const QColor&);
void emptyBox(QPainter&, const QRectF&, const QColor&);
void checkedBox(QPainter&, const QRectF&, const QColor&);
void radioOff(QPainter&, const QRectF&, const QColor&);
void radioOn(QPainter&, const QRectF&, const QColor&);
void arrowLeft(QPainter&, const QRectF&, const QColor&);
void arrowRight(QPainter&, const QRectF&, const QColor&);
void arrowUp(QPainter&, const QRectF&, const QColor&);
void arrowDown(QPainter&, const QRectF&, const QColor&);
void pinned(QPainter&, const QRectF&, const QColor&);
void unpinned(QPainter&, const QRectF&, const QColor&);
void showOptions(QPainter&, const QRectF&, const QColor&);
void hideOptions(QPainter&, const QRectF&, const QColor&);
void resetOne(QPainter&, const QRectF&, const QColor&);
void resetAll(QPainter&, const QRectF&, const QColor&);
void wasteBin(QPainter&, const QRectF&, const QColor&);
void takeSnapshot(QPainter&, const QRectF&, const QColor&);
void recallSnapshot(QPainter&, const QRectF&, const QColor&);
void magnifierSmall(QPainter&, const QRectF&, const QColor&);
void magnifierBig(QPainter&, const QRectF&, const QColor&);
void help(QPainter&, const QRectF&, const QColor&);
void preferences(QPainter&, const QRectF&, const QColor&);
void sliderThumb(QPainter&, const QRectF&, const QColor&);
void linePoint(QPainter&, const QRectF&, const QColor&);
void refresh(QPainter&, const QRectF&, const QColor&);
void download(QPainter&, const QRectF&, const QColor&);
void addPreset(QPainter&, const QRectF&, const QColor&);
void noImage(QPainter&, const QRectF&, const QColor&);

} // namespace Glyphs
