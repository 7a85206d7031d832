/*
 * Paints the start page: a grey fill with tiled grain, then a panel framed by corner and edge
 * pictures with a translucent black veil in the middle.
 */
#include "recentFiles/recentFilesBackgroundWidget.h"

#include <QPainter>

namespace {

QPixmap piece(const char* name)
{
    return QPixmap(QStringLiteral(":/icons/recentFiles/recent-files-bg-%1.png").arg(name));
}

} // namespace

RecentFilesBackgroundWidget::RecentFilesBackgroundWidget(QWidget* parent) : QWidget(parent) {}

void RecentFilesBackgroundWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // r is w − 1, so the right corners start at w − 161, just where the middle of width w − 322
    // starting at 161 ends.
    const int r = rect().right();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(90, 90, 90, 255));
    painter.fillRect(rect(), QBrush(QPixmap(QStringLiteral(":/icons/background_grain.png"))));

    // The framed panel: corners and edges from pictures, a veil in the middle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    // The panel sits 50 pixels from each side and 100 from the top. The bottom row starts at h −
    // 103 and is 4 pixels tall, so it ends 99 pixels above the bottom.
    painter.drawPixmap(QRect(50, 100, 111, 3), piece("left-top"));
    painter.drawPixmap(QRect(161, 100, w - 322, 3), piece("border-top"));
    painter.drawPixmap(QRect(r - 160, 100, 111, 3), piece("right-top"));
    painter.drawPixmap(QRect(50, 103, 111, h - 206), piece("left-middle"));
    painter.drawRect(QRect(161, 103, w - 322, h - 206));
    painter.drawPixmap(QRect(r - 160, 103, 111, h - 206), piece("right-middle"));
    painter.drawPixmap(QRect(50, h - 103, 111, 4), piece("left-bottom"));
    painter.drawPixmap(QRect(161, h - 103, w - 322, 4), piece("border-bottom"));
    painter.drawPixmap(QRect(r - 160, h - 103, 111, 4), piece("right-bottom"));
}
