/*
 * Paints each cell of the recent-files grid as a tile inset 15 pixels from the cell, choosing what
 * to draw from the model's data. The cell whose UserRole type says so gets the dashed "Open other
 * file" tile. A cell whose DecorationRole pixmap is null gets the empty-slot icon. Any other cell
 * gets its picture cropped to the tile, with a shadow. A rounded frame is added over any cell in
 * the mouse-over state, and paint wraps every helper in save and restore so the pens, brushes and
 * render hints they set end with the cell.
 */
#include "recentFilesDelegate.h"

#include "recentFilesModel.h"

#include "utilsDll/drawingUtils.h"

#include <QAbstractItemView>
#include <qdrawutil.h>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Applied on all four sides, so a 200 x 200 cell yields a 170 x 170 tile.
const int kTileInset = 15;
const int kHoverCornerSize = 5;
const int kHoverMargin = 7;

// Pictures loaded on first use and kept for the life of the process.
const QPixmap& noRecentFileIcon()
{
    static const QPixmap icon(QStringLiteral(":/icons/recentFiles/no-recent-file-icon.png"));
    return icon;
}

const QPixmap& noRecentFileBorder()
{
    static const QPixmap border(QStringLiteral(":/icons/recentFiles/no-recent-file-border.png"));
    return border;
}

const QPixmap& hoverFrame()
{
    static const QPixmap frame(QStringLiteral(":/icons/recentFiles/recent-file-highlighting-(corner-5px)-hover.png"));
    return frame;
}

// The largest rectangle of the tile's proportions inside the picture, centred.
QRect croppedSource(const QSize& picture, const QSize& tile)
{
    // Fits the tile's shape inside the picture: a 300 x 200 tile over a 200 x 600 picture gives a
    // 200 x 133 source at (0, 233), cutting off the top and bottom.
    const QSize source = tile.scaled(picture, Qt::KeepAspectRatio);
    return QRect(QPoint((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2), source);
}

} // namespace

CRecentFilesDelegate::CRecentFilesDelegate(QObject* parent) : QItemDelegate(parent)
{
    // Counter-clockwise from the top-left corner, the order drawShadowRect takes.
    for (const char* piece : {"left-top", "left", "left-bottom", "bottom", "right-bottom", "right", "right-top", "top"})
        m_shadowPieces.append(QPixmap(QStringLiteral(":/icons/shadow/shadow-%1.png").arg(piece)));
}

void CRecentFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QRect tile = option.rect.adjusted(kTileInset, kTileInset, -kTileInset, -kTileInset);
    painter->save();
    // Only the last cell carries the open-other type, whether or not any entries are loaded; every
    // other cell goes to the picture branch.
    if (index.data(Qt::UserRole).value<CRecentFilesModel::EItemType>() == CRecentFilesModel::OpenOtherFileItem) {
        paintOpenOtherFile(painter, option, tile);
    } else {
        // Smooth transforms matter because drawPixmap scales the cropped source to the tile size.
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        // Cells past the loaded entries return an empty QVariant, which converts to a null pixmap
        // and so draws the empty-slot icon.
        if (picture.isNull())
            paintEmptySlot(painter, tile);
        else
            paintPicture(painter, picture, tile);
    }
    // The view reports this state only when its viewport receives hover events, which the recent
    // files widget turns on.
    if (option.state & QStyle::State_MouseOver)
        ORVO_lmrv2::drawRoundedImageBorder(painter, tile, hoverFrame(), kHoverCornerSize, kHoverMargin);
    painter->restore();
}

void CRecentFilesDelegate::paintOpenOtherFile(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QRect& tile) const
{
    // A copy is needed because option is const, and the larger font and light text colour must
    // stay with this tile.
    QStyleOptionViewItem textOption(option);
    textOption.font.setPointSize(13);
    textOption.palette.setColor(QPalette::Text, QColor(0xF7, 0xF7, 0xF7));
    drawDisplay(painter, textOption, tile, tr("Open other file"));

    // Dash lengths are in units of pen width, so with width 2 the pattern draws 2-pixel dashes
    // with 6-pixel gaps.
    QPen dashes(QColor(0xA4, 0xA4, 0xA4), 2);
    dashes.setDashPattern({1, 3});
    dashes.setCapStyle(Qt::SquareCap);
    dashes.setJoinStyle(Qt::BevelJoin);
    painter->setPen(dashes);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(tile);
}

void CRecentFilesDelegate::paintPicture(QPainter* painter, const QPixmap& picture, const QRect& tile) const
{
    // The source rectangle has the tile's proportions, so the picture is scaled to fill the tile
    // without distortion.
    painter->drawPixmap(tile, picture, croppedSource(picture.size(), tile.size()));
    ORVO_lmrv2::drawShadowRect(painter, tile, m_shadowPieces);
}

void CRecentFilesDelegate::paintEmptySlot(QPainter* painter, const QRect& tile) const
{
    // Copied so that scaling never alters the shared static icon.
    QPixmap icon = noRecentFileIcon();
    // Shrinks only an icon too large for the tile, keeping its shape: in a 170 x 170 tile a 200 x
    // 100 icon becomes 170 x 85.
    if (icon.width() > tile.width() || icon.height() > tile.height() - 5)
        icon = icon.scaled(tile.size() - QSize(0, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QPoint centre = tile.center();
    // Centred, then moved down one pixel: with centre (100, 100) and a 40 x 30 icon the top-left
    // is (80, 86).
    painter->drawPixmap(centre.x() - qRound(icon.width() / 2.0), centre.y() - qRound(icon.height() / 2.0) + 1, icon);
    // The border picture keeps its outer 1 pixel at the sides and 2 at top and bottom, and only
    // its middle is stretched over the tile.
    const QMargins margins(1, 2, 1, 2);
    qDrawBorderPixmap(painter, tile, margins, noRecentFileBorder(), noRecentFileBorder().rect(), margins,
                      QTileRules(Qt::StretchTile));
}

bool CRecentFilesDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    const QString path = index.data(CRecentFilesModel::kPathRole).toString();
    // The open-other cell and unloaded cells have no path; returning false leaves the event
    // unhandled and shows no tool tip.
    if (path.isEmpty())
        return false;
    // Shows only the file name without its folder, padded by a space on each side.
    QToolTip::showText(event->globalPos(), QLatin1Char(' ') + QFileInfo(path).fileName() + QLatin1Char(' '), view);
    return true;
}
