/*
 * Draws a progress bar whose fill is the pixmap stretched over the percentage's share of the inner
 * width, with a centred white text of part, total and percent on top. setProgress stores the pair
 * and schedules a repaint. percent, both texts and paintEvent are all derived from that stored
 * pair on demand.
 */
#include "uiControls/progressBar.h"

#include "utilsDll/sizeTexts.h"

#include <QPainter>

#include <cmath>

CProgressBar::CProgressBar(QWidget* parent)
    : QWidget(parent), m_progressPixmap(":/icons/cafDialog/progressbar.png")
{
}

QString CProgressBar::percentText() const
{
    return QString::number(percent(), 'f', 0);
}

QString CProgressBar::progressText() const
{
    return QString("%1/%2    %3%")
        .arg(ORVO_lmrv2::fileSizeToString(m_part), ORVO_lmrv2::fileSizeToString(m_total), percentText());
}

qint64 CProgressBar::part() const
{
    return m_part;
}

qint64 CProgressBar::total() const
{
    return m_total;
}

void CProgressBar::setProgress(qint64 part, qint64 total)
{
    // If either number is 0 or below, the pair is stored as 0/0, and percent then reads it as 0.
    const bool known = part > 0 && total > 0;
    m_part = known ? part : 0;
    m_total = known ? total : 0;
    update();
}

void CProgressBar::setProgressPixmap(const QPixmap& pixmap)
{
    // A matching cache key means the same pixmap data, so the widget is not repainted.
    if (pixmap.cacheKey() == m_progressPixmap.cacheKey())
        return;
    m_progressPixmap = pixmap;
    update();
}

int CProgressBar::percent() const
{
    if (m_total <= 0)
        return 0;
    // Truncated, so 999 of 1000 shows 99 and only a complete part shows 100.
    return static_cast<int>(std::trunc(m_part * 100.0 / m_total));
}

void CProgressBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Two pixels of frame on each side: a 104-pixel-wide bar at 50 percent gets a 50-pixel fill,
    // drawn from (2, 2).
    const int fillWidth = (width() - 4) * percent() / 100;
    if (fillWidth > 0 && !m_progressPixmap.isNull()) {
        painter.drawPixmap(2, 2,
                           m_progressPixmap.scaled(fillWidth, m_progressPixmap.height(), Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation));
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont("Lucida Sans Unicode", 10));
    painter.drawText(rect(), Qt::AlignCenter, progressText());
}
