/*
 * Draws a link made of an optional 16-pixel icon and optional underlined text. Mouse tracking
 * updates the hover state on every move and swaps the icon and the text colour. A release inside
 * the link's area emits linkActivated. linkRect defines that area both for hit-testing and for
 * placing the text.
 */
#include "qzBaseCorrection/linkPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const int kIconSize = 16;
const int kIconTextGap = 4;
const int kUnderlineLift = 4;
const QColor kTextColor(212, 212, 212);
const QColor kHoverTextColor(255, 255, 255);

} // namespace

LinkPainter::LinkPainter(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background: transparent;"));
    // Tracking delivers move events without a pressed button, so hover can follow the cursor.
    setMouseTracking(true);
}

void LinkPainter::setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text)
{
    m_icon = icon;
    m_hoverIcon = hoverIcon;
    m_text = text;
    update();
}

int LinkPainter::textWidth() const
{
    return fontMetrics().horizontalAdvance(m_text);
}

QRect LinkPainter::linkRect() const
{
    // Icon 16, plus a 4-pixel gap when there are both an icon and text, plus the text width. An
    // icon with 60 pixels of text gives 80.
    int width = hasIcons() ? kIconSize : 0;
    if (!m_text.isEmpty())
        width += (hasIcons() ? kIconTextGap : 0) + textWidth();
    return QRect(0, 0, width, height());
}

void LinkPainter::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Only the release position is tested, not where the press happened.
    if (linkRect().contains(event->pos()))
        emit linkActivated();
}

void LinkPainter::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    m_hovered = linkRect().contains(event->pos());
    update();
}

void LinkPainter::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void LinkPainter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasIcons())
        painter.drawPixmap(QRect(0, 0, kIconSize, kIconSize), m_hovered ? m_hoverIcon : m_icon);
    if (m_text.isEmpty())
        return;

    const QRect link = linkRect();
    // The text is placed right-aligned in the link area, so it starts after the icon and gap: 80 +
    // 0 − 60 = 20 = 16 + 4.
    const QRect textRect(link.right() + 1 - textWidth(), link.top(), textWidth(), link.height());
    painter.setPen(m_hovered ? kHoverTextColor : kTextColor);
    painter.drawText(textRect, Qt::AlignLeft, m_text);
    const QPoint lift(0, -kUnderlineLift);
    // The underline is drawn 4 pixels above the bottom of the text area.
    painter.drawLine(textRect.bottomLeft() + lift, textRect.bottomRight() + lift);
}
