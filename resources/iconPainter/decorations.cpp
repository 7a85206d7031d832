/*
 * Builds the raster pictures of the catalogue that are not plain glyph buttons: shadows, textures,
 * frames, logos, text and cursors. Each public function starts from blankImage and fills it either
 * pixel by pixel with setPixel or through a QPainter, then returns the QImage by value. shadow
 * produces eight border pieces through shadowPiece and shadowAlpha, and loupeShadow assembles such
 * a set into one image. appLogo is reused by productPicture and watermark, and textPicture renders
 * the text of makerLogo and watermark. cursor wraps any Glyph in a 32x32 image with a dark
 * outline.
 */
#include "decorations.h"

#include "glyphs.h"
#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace Decorations {

namespace {

// Alpha of a shadow `distance` pixels away from the rectangle's edge.
int shadowAlpha(int distance, int depth, int strength)
{
    // A linear fall-off in integer arithmetic. With depth 3 and strength 140, distances 0, 1 and 2
    // give 140, 93 and 46, so the outermost pixel never reaches 0.
    return strength * (depth - distance) / depth;
}

// A shadow piece: `dx`, `dy` tell in which direction the shadow fades
// (-1 towards the left/top, +1 towards the right/bottom, 0 none).
QImage shadowPiece(QSize size, int dx, int dy, int strength)
{
    QImage image = blankImage(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Distance counts from the side of the piece that touches the rectangle. For dx < 0, a
            // piece left of it, the rightmost column is 0; for dx > 0 the leftmost column is 0.
            const int distanceX = dx < 0 ? size.width() - 1 - x : (dx > 0 ? x : 0);
            const int distanceY = dy < 0 ? size.height() - 1 - y : (dy > 0 ? y : 0);
            const int alphaX = dx ? shadowAlpha(distanceX, size.width(), strength) : strength;
            const int alphaY = dy ? shadowAlpha(distanceY, size.height(), strength) : strength;
            // The two fall-offs are multiplied and scaled back by strength, so an axis with no
            // fade (full strength) leaves the other unchanged. A corner pixel at 93 on both axes
            // gets 93·93/140 = 61.
            const int alpha = alphaX * alphaY / strength;
            // Pure black is the same whether premultiplied or not, so these values are correct in
            // either image format.
            image.setPixel(x, y, qRgba(0, 0, 0, alpha));
        }
    }
    return image;
}

} // namespace

ShadowPieces shadow(int left, int right, int top, int bottom, int strength)
{
    ShadowPieces pieces;
    pieces.leftTop = shadowPiece(QSize(left, top), -1, -1, strength);
    // The edge pieces are 1 px long along their edge. loupeShadow stretches them to fill, for
    // example the top piece to 10x1.
    pieces.left = shadowPiece(QSize(left, 1), -1, 0, strength);
    pieces.leftBottom = shadowPiece(QSize(left, bottom), -1, 1, strength);
    pieces.bottom = shadowPiece(QSize(1, bottom), 0, 1, strength);
    pieces.rightBottom = shadowPiece(QSize(right, bottom), 1, 1, strength);
    pieces.right = shadowPiece(QSize(right, 1), 1, 0, strength);
    pieces.rightTop = shadowPiece(QSize(right, top), 1, -1, strength);
    pieces.top = shadowPiece(QSize(1, top), 0, -1, strength);
    return pieces;
}

QImage halo(int side)
{
    QImage image = blankImage(QSize(side, side));
    QPainter painter(&image);
    // Alpha is 46 at the centre, 14 at 60% of the radius and 0 at the edge. The corners beyond the
    // radius take the end colour, so they stay transparent.
    QRadialGradient light(QPointF(side / 2.0, side / 2.0), side / 2.0);
    light.setColorAt(0.0, QColor(255, 255, 255, 46));
    light.setColorAt(0.6, QColor(255, 255, 255, 14));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), light);
    return image;
}

QImage grain(int side)
{
    QImage image = blankImage(QSize(side, side));
    QRandomGenerator noise(0x4c4d5256u); // fixed seed: the same texture on every build
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Two random draws are taken per pixel in row-major order, so changing their number or
            // order changes the whole texture. Alpha ranges from 0 to 21.
            const int level = int(noise.bounded(256));
            const int alpha = int(noise.bounded(22));
            // The stored colour is premultiplied: level 200 with alpha 20 is stored as
            // (16,16,16,20).
            image.setPixel(x, y, qPremultiply(qRgba(level, level, level, alpha)));
        }
    }
    return image;
}

QImage processingFrame(int lit)
{
    QImage image = blankImage(QSize(24, 8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Dot centres are at x 4, 12 and 20 with radius 3. A lit value outside 0 to 2 highlights
        // no dot.
        painter.setBrush(i == lit ? IconPalette::accent() : QColor("#6a6a6a"));
        painter.drawEllipse(QPointF(4 + 8 * i, 4), 3, 3);
    }
    return image;
}

QImage horizontalSeparator(int width)
{
    QImage image = blankImage(QSize(width, 2));
    for (int x = 0; x < width; ++x) {
        // The top row is darker and the lower row lighter.
        image.setPixel(x, 0, qRgba(0x1a, 0x1a, 0x1a, 255));
        image.setPixel(x, 1, qRgba(0x4a, 0x4a, 0x4a, 255));
    }
    return image;
}

QImage borderFrame(int side, int border, const QColor& colour)
{
    QImage image = blankImage(QSize(side, side));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath frame;
    frame.addRect(image.rect());
    // Both rectangles go into one path, and QPainterPath's default odd-even fill leaves the inner
    // one transparent. Side 9 with border 1 gives a 1-pixel ring around a 7x7 hole.
    frame.addRect(image.rect().adjusted(border, border, -border, -border));
    painter.drawPath(frame);
    return image;
}

QImage loupeShadow()
{
    // Border-image slices: 1 top, 3 right, 5 bottom, 3 left.
    const QSize size(16, 16);
    QImage image = blankImage(size);
    const ShadowPieces pieces = shadow(3, 3, 1, 5, 150);
    QPainter painter(&image);
    // The layout is 3 + 10 + 3 across and 1 + 10 + 5 down. The 10x10 middle is left transparent.
    painter.drawImage(QRect(0, 0, 3, 1), pieces.leftTop);
    painter.drawImage(QRect(3, 0, 10, 1), pieces.top);
    painter.drawImage(QRect(13, 0, 3, 1), pieces.rightTop);
    painter.drawImage(QRect(0, 1, 3, 10), pieces.left);
    painter.drawImage(QRect(13, 1, 3, 10), pieces.right);
    painter.drawImage(QRect(0, 11, 3, 5), pieces.leftBottom);
    painter.drawImage(QRect(3, 11, 10, 5), pieces.bottom);
    painter.drawImage(QRect(13, 11, 3, 5), pieces.rightBottom);
    return image;
}

QImage fadePiece(QSize size, int alphaFrom, int alphaTo, Qt::Orientation orientation)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    // The gradient runs the full width or the full height. Equal alphas give a uniform strip, as
    // the recent-files border pieces use.
    const QPointF end = orientation == Qt::Horizontal ? QPointF(size.width(), 0) : QPointF(0, size.height());
    QLinearGradient fade(QPointF(0, 0), end);
    fade.setColorAt(0, QColor(0, 0, 0, alphaFrom));
    fade.setColorAt(1, QColor(0, 0, 0, alphaTo));
    painter.fillRect(image.rect(), fade);
    return image;
}

QImage dashedFrame(QSize size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor("#6a6a6a"), 2, Qt::DashLine);
    painter.setPen(pen);
    // The 1-px inset keeps the 2-px pen inside the image.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 5, 5);
    return image;
}

QImage highlightFrame(QSize size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(IconPalette::accent(), 2));
    painter.setBrush(QColor(130, 170, 215, 40));
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 5, 5);
    return image;
}

QImage progressFill(QSize size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    QLinearGradient fill(QPointF(0, 0), QPointF(0, size.height()));
    // Lighter at the top and darker at the bottom, both derived from the accent.
    fill.setColorAt(0, IconPalette::accent().lighter(115));
    fill.setColorAt(1, IconPalette::accent().darker(125));
    painter.fillRect(image.rect(), fill);
    return image;
}

// The product mark: a skewed picture frame straightened into a rectangle.
QImage appLogo(int side)
{
    QImage image = blankImage(QSize(side, side));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For side 64 the tile is inset 2.56 on each side, making it 58.88 wide with corner radius
    // 11.52. The glyph box is inset another 11.52, making it 35.84 wide.
    const QRectF tile = QRectF(image.rect()).adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0, QColor("#4a4a4a"));
    body.setColorAt(1, QColor("#1f1f1f"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(tile, side * 0.18, side * 0.18);
    const QRectF box = tile.adjusted(side * 0.18, side * 0.18, -side * 0.18, -side * 0.18);
    Glyphs::perspectiveVertical(painter, box, IconPalette::accent());
    return image;
}

namespace {

QImage textPicture(QSize size, const QString& text, int pixelSize, const QColor& colour, bool bold)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Letter spacing is 15% of the pixel size in absolute pixels, which is 4.5 px at size 30.
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixelSize * 0.15);
    painter.setFont(font);
    painter.setPen(colour);
    // The text is left-aligned and vertically centred. It is not wrapped, so text wider than the
    // image is cut off.
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

} // namespace

QImage makerLogo() { return textPicture(QSize(160, 40), QStringLiteral("ORVO"), 30, Qt::white, true); }

QImage productPicture() { return appLogo(64); }

QImage accentLine(QSize size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    QLinearGradient line(QPointF(0, 0), QPointF(0, size.height()));
    line.setColorAt(0, QColor(130, 170, 215, 0));
    line.setColorAt(0.5, IconPalette::accent());
    line.setColorAt(1, QColor(130, 170, 215, 0));
    // A 2-px column starting at width/2 - 1, which is columns 3 and 4 for width 8. It is
    // transparent at both ends and full accent in the middle.
    painter.fillRect(QRect(size.width() / 2 - 1, 0, 2, size.height()), line);
    return image;
}

QImage watermark()
{
    QImage image = blankImage(QSize(150, 48));
    QPainter painter(&image);
    // The opacity applies to both parts. The text starts at x 54, 6 px right of the 48-px logo.
    painter.setOpacity(0.35);
    painter.drawImage(QRect(0, 0, 48, 48), appLogo(48));
    painter.drawImage(QPoint(54, 4), textPicture(QSize(96, 40), QStringLiteral("Lumaro"), 18, Qt::white, false));
    return image;
}

QImage cursor(const Glyph& glyph)
{
    QImage image = blankImage(QSize(32, 32));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 5-px margin on each side leaves room for the ±1-px outline shifts and thick strokes.
    const QRectF box(5, 5, 22, 22);
    // The outline first: the glyph drawn thicker in black, shifted around.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            // Draws at the eight offsets around the glyph, skipping (0,0), in black at alpha 200.
            if (dx || dy)
                glyph(painter, box.translated(dx, dy), QColor(0, 0, 0, 200));
        }
    }
    // The white glyph drawn last covers the middle of the outline copies, leaving a dark halo
    // about 1 px wide.
    glyph(painter, box, Qt::white);
    return image;
}

} // namespace Decorations
