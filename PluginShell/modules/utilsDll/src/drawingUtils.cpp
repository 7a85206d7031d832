/*
 * Paints the shared look of thumbnails, shadows, rounded borders and halos, and compares two
 * images by their mean colour difference. Pictures come from resource paths and are loaded into
 * function-local statics on first use, so the first call must come after a GUI application exists.
 * Both placeholder thumbnails share one painting path: a grey fill, grain tiled over it, then an
 * icon, rotated if asked, centred. The shadow and border painters draw around the given rectangle
 * rather than inside it, so the caller must leave room beside it.
 */
#include "utilsDll/drawingUtils.h"

#include "utilsDll/logging.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTransform>
#include <QWidget>

#include <cstdlib>

namespace {

// Grey laid under the grain of every placeholder thumbnail.
const char kThumbnailBackgroundColor[] = "#7c7c7c";
const char kGrainPicture[] = ":/icons/background_grain.png";
const char kHaloPicture[] = ":/icons/halo.png";
const char kAddPresetIcon[] = ":/icons/side_bars/ic-filmstrip-add-custon-preset.png";
const char kNoImageIcon[] = ":/icons/side_bars/ic-filmstrip-no-image.png";

// Loaded on the first call only; stays a null pixmap when the resource is absent, which
// fillWithGrain checks.
const QPixmap& grainPicture()
{
    static const QPixmap picture(kGrainPicture);
    return picture;
}

// A missing picture is simply not drawn.
void fillWithGrain(QPainter& painter, const QRect& area)
{
    if (!grainPicture().isNull())
        painter.fillRect(area, QBrush(grainPicture()));
}

// drawShadowRect takes these pieces by index, so the order must stay as it is: top-left corner,
// down the left side, along the bottom, up the right side, then along the top.
const QList<QPixmap>& previewShadowPieces()
{
    static const QList<QPixmap> pieces = {
        QPixmap(":/icons/backgroungs/preview-shadow-left-top.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-left.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-left-bottom.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-bottom.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-right-bottom.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-right.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-right-top.png"),
        QPixmap(":/icons/backgroungs/preview-shadow-top.png"),
    };
    return pieces;
}

// False while no application object exists, so asserting it also catches calls made before the
// application starts.
bool onGuiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// The icon's bounding box is centred. For example, a 100x80 thumbnail has its centre at (49, 39),
// so a 20x10 icon is drawn at (39, 34); rotated by 90 degrees it becomes 10x20 and is drawn at
// (44, 29).
QPixmap placeholderThumbnail(const QSize& size, const QPixmap& icon, double angle)
{
    ASSERT(onGuiThread());
    QPixmap thumbnail(size);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    const QRect area(QPoint(0, 0), size);
    painter.fillRect(area, QColor(kThumbnailBackgroundColor));
    fillWithGrain(painter, area);

    QPixmap shownIcon = icon;
    // A zero angle or a null icon skips the transform. Fast transformation picks the nearest
    // pixels rather than smoothing them.
    if (angle != 0 && !icon.isNull())
        shownIcon = icon.transformed(QTransform().rotate(angle), Qt::FastTransformation);
    const QPoint centre = area.center();
    painter.drawPixmap(centre.x() - shownIcon.width() / 2, centre.y() - shownIcon.height() / 2, shownIcon);
    return thumbnail;
}

} // namespace

namespace ORVO_lmrv2 {

// Null images and images of different sizes are reported before any pixel is read. The difference
// is the mean absolute difference per colour channel, as a percentage of full scale; alpha is
// ignored.
imgCmpResult compareImages(const QImage& first, const QImage& second, double* difference, double threshold)
{
    if (first.isNull() || second.isNull())
        return imgCmpNullImage;
    if (first.size() != second.size())
        return imgCmpSizeDiffers;

    // Reading every pixel as a 32-bit word is only valid in a 32-bit format.
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(rowA[x]) - qRed(rowB[x])) / 255.0;
            sum += std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) / 255.0;
            sum += std::abs(qBlue(rowA[x]) - qBlue(rowB[x])) / 255.0;
        }
    }
    // Three channels per pixel. For example, two 2x1 images that differ only in one pixel, black
    // against white, give a sum of 3 and a percentage of 3 * 100 / 6 = 50.
    const double percentage = sum * 100 / (double(a.height()) * a.width() * 3);
    if (difference)
        *difference = percentage;
    // The test is strict, so a difference equal to the threshold counts as not below it. A
    // non-null difference pointer receives the percentage whatever the outcome.
    return threshold > percentage ? imgCmpBelowThreshold : imgCmpNotBelowThreshold;
}

// With fewer than eight pieces the call asserts and draws nothing. Corners are drawn at their own
// size, diagonally outside the rectangle's corners. Edge pieces are stretched along the
// rectangle's full length and keep their own thickness.
void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& pieces)
{
    if (pieces.size() < 8) {
        ASSERT_X(false, "a shadow needs eight pieces");
        return;
    }
    const QPixmap& topLeft = pieces.at(0);
    const QPixmap& left = pieces.at(1);
    const QPixmap& bottomLeft = pieces.at(2);
    const QPixmap& bottom = pieces.at(3);
    const QPixmap& bottomRight = pieces.at(4);
    const QPixmap& right = pieces.at(5);
    const QPixmap& topRight = pieces.at(6);
    const QPixmap& top = pieces.at(7);

    painter->drawPixmap(rect.left() - topLeft.width(), rect.top() - topLeft.height(), topLeft);
    painter->drawPixmap(QRect(rect.left() - left.width(), rect.top(), left.width(), rect.height()), left);
    painter->drawPixmap(rect.left() - bottomLeft.width(), rect.bottom() + 1, bottomLeft);
    painter->drawPixmap(QRect(rect.left(), rect.bottom() + 1, rect.width(), bottom.height()), bottom);
    painter->drawPixmap(rect.right() + 1, rect.bottom() + 1, bottomRight);
    painter->drawPixmap(QRect(rect.right() + 1, rect.top(), right.width(), rect.height()), right);
    painter->drawPixmap(QRect(rect.right() + 1, rect.top() - topRight.height(), topRight.width(), topRight.height()),
                        topRight);
    painter->drawPixmap(QRect(rect.left(), rect.top() - top.height(), rect.width(), top.height()), top);
}

// The border pixmap is read as a 2a+1 square. Its four a-by-a corners are copied as they are, and
// the single pixel row and column between them are stretched along the edges. For example, with
// cornerSize 4, margin 2 and a 100x50 rectangle at the origin, the frame becomes (-2, -2, 104x54),
// the right corners start at x = 98, and the top strip runs 96 pixels from x = 2.
void drawRoundedImageBorder(QPainter* painter, const QRect& rect, const QPixmap& border, int cornerSize, int margin)
{
    const int a = cornerSize;
    const QRect f = rect.adjusted(-margin, -margin, margin, margin);
    const int rightEdge = f.right() + 1 - a;
    const int bottomEdge = f.bottom() + 1 - a;
    const int innerWidth = f.width() - 2 * a;
    const int innerHeight = f.height() - 2 * a;

    painter->drawPixmap(QPoint(f.x(), f.y()), border, QRect(0, 0, a, a));
    painter->drawPixmap(QRect(f.x() + a, f.y(), innerWidth, a), border, QRect(a, 0, 1, a));
    painter->drawPixmap(QPoint(rightEdge, f.y()), border, QRect(a + 1, 0, a, a));
    painter->drawPixmap(QRect(f.x(), f.y() + a, a, innerHeight), border, QRect(0, a, a, 1));
    painter->drawPixmap(QRect(rightEdge, f.y() + a, a, innerHeight), border, QRect(a + 1, a, a, 1));
    painter->drawPixmap(QPoint(f.x(), bottomEdge), border, QRect(0, a + 1, a, a));
    painter->drawPixmap(QRect(f.x() + a, bottomEdge, innerWidth, a), border, QRect(a, a + 1, 1, a));
    painter->drawPixmap(QPoint(rightEdge, bottomEdge), border, QRect(a + 1, a + 1, a, a));
}

// A null widget is ignored. Otherwise the eight listed roles are made transparent in every colour
// group, so the widget looks the same whether it is active, inactive or disabled.
void setWidgetFullTransparency(QWidget* widget)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::Button, QPalette::Base,
                                         QPalette::Light,  QPalette::Midlight, QPalette::Dark,
                                         QPalette::Mid,    QPalette::Shadow};
    for (QPalette::ColorRole role : roles)
        palette.setColor(QPalette::All, role, Qt::transparent);
    widget->setPalette(palette);
}

} // namespace ORVO_lmrv2

// The same eight pieces with fixed thicknesses: 3 pixels on the sides, 5 below and 1 on top. It
// takes no check of the piece count because it always uses previewShadowPieces.
void drawShadowRect(QPainter* painter, const QRect& rect)
{
    const QList<QPixmap>& pieces = previewShadowPieces();
    painter->drawPixmap(rect.left() - 3, rect.top(), pieces.at(0));
    painter->drawPixmap(QRect(rect.left() - 3, rect.top(), 3, rect.height()), pieces.at(1));
    painter->drawPixmap(rect.left() - 3, rect.bottom() + 1, pieces.at(2));
    painter->drawPixmap(QRect(rect.left(), rect.bottom() + 1, rect.width(), 5), pieces.at(3));
    painter->drawPixmap(rect.right() + 1, rect.bottom() + 1, pieces.at(4));
    painter->drawPixmap(QRect(rect.right() + 1, rect.top(), 3, rect.height()), pieces.at(5));
    painter->drawPixmap(QRect(rect.right() + 1, rect.top() - 1, 3, 1), pieces.at(6));
    painter->drawPixmap(QRect(rect.left(), rect.top() - 1, rect.width(), 1), pieces.at(7));
}

// The halo is scaled to cover the rectangle, keeping its aspect ratio, then centred horizontally
// and aligned to the top. Painting it into a pixmap the size of the rectangle crops whatever
// overflows. That pixmap is drawn at the device origin, while the grain and a grey veil of alpha
// 150 cover the rectangle itself.
void drawHalo(QPaintDevice* device, const QRect& rect, int grey)
{
    static const QPixmap halo(kHaloPicture);
    const QPixmap scaled = halo.scaled(rect.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);

    QPixmap centred(rect.size());
    centred.fill(Qt::transparent);
    {
        QPainter painter(&centred);
        painter.drawPixmap(-(scaled.width() / 2 - rect.width() / 2), 0, scaled);
    }

    QPainter painter(device);
    painter.drawPixmap(0, 0, centred);
    painter.setPen(Qt::NoPen);
    fillWithGrain(painter, rect);
    painter.fillRect(rect, QColor(grey, grey, grey, 150));
}

// The icon is loaded once and never rotated.
QPixmap generateAddPresetThumbnail(const QSize& size)
{
    static const QPixmap icon(kAddPresetIcon);
    return placeholderThumbnail(size, icon, 0);
}

// The angle is in degrees and is passed on to placeholderThumbnail.
QPixmap generateNoImageThumbnail(const QSize& size, double angle)
{
    static const QPixmap icon(kNoImageIcon);
    return placeholderThumbnail(size, icon, angle);
}
