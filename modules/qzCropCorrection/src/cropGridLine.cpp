/*
 * Draws a grid line twice in device pixels without antialiasing: first with a black pen, then with
 * the item's own pen on top.
 */
#include "qzCropCorrection/cropGridLine.h"

#include <QPainter>

CLine::CLine(QGraphicsItem* parent) : QGraphicsLineItem(parent), m_underPen(QColor(Qt::black))
{
}

void CLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QLineF onScreen = painter->transform().map(line());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The line was mapped first, so with the transform reset the pen width stays in screen pixels
    // at any zoom.
    painter->resetTransform();
    painter->setPen(m_underPen);
    painter->drawLine(onScreen);
    painter->setPen(pen());
    painter->drawLine(onScreen);
    painter->restore();
}
