/*
 * Paints a label's text turned a quarter turn counter-clockwise, and swaps its width and height
 * hints so that layouts give it a tall, narrow box.
 */
#include "baseDialogs/verticalLabel.h"

#include <QPainter>

CVerticalLabel::CVerticalLabel(QWidget* parent) : QLabel(parent) {}

CVerticalLabel::CVerticalLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

CVerticalLabel::~CVerticalLabel() = default;

void CVerticalLabel::setLeftMargin(int margin)
{
    m_leftMargin = margin;
}

void CVerticalLabel::setTopMargin(int margin)
{
    m_topMargin = margin;
}

QSize CVerticalLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize CVerticalLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void CVerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.rotate(270);
    // After rotate(270), x runs upwards and y to the right. With height 362 and left margin 12, x
    // = 12 − 362 = −350, which starts the text 12 pixels above the lower edge. The base line's y
    // (pixel size + top margin) becomes the distance from the left edge.
    painter.drawText(m_leftMargin - height(), font().pixelSize() + m_topMargin, text());
}
