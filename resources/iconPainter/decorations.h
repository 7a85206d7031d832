#pragma once

#include "iconSet.h"

#include <QImage>
#include <QSize>

// Pictures that are not buttons: shadows, halo, grain, frames, logos, cursors.
namespace Decorations {

// Eight pieces of a drop shadow around a rectangle, in the order
// left-top, left, left-bottom, bottom, right-bottom, right, right-top, top.
// `left`, `right` are the side widths; `top`, `bottom` the heights.
struct ShadowPieces
{
    QImage leftTop, left, leftBottom, bottom, rightBottom, right, rightTop, top;
};
ShadowPieces shadow(int left, int right, int top, int bottom, int strength);

QImage halo(int side);
QImage grain(int side);
QImage processingFrame(int lit); // three dots, the lit one bright; 24 x 8
QImage horizontalSeparator(int width);
// A frame drawn for a style sheet's border-image: `border` pixels of colour
// around a transparent middle.
QImage borderFrame(int side, int border, const QColor& colour);
QImage loupeShadow();
// A vertical fade, for the pieces of the recent-files page.
QImage fadePiece(QSize size, int alphaFrom, int alphaTo, Qt::Orientation orientation);
QImage dashedFrame(QSize size);
QImage highlightFrame(QSize size);
QImage progressFill(QSize size);

QImage appLogo(int side);
QImage makerLogo();
QImage productPicture();
QImage accentLine(QSize size);
QImage watermark();

// A mouse cursor: the glyph in white with a dark outline, centred in 32 x 32.
QImage cursor(const Glyph& glyph);

} // namespace Decorations
