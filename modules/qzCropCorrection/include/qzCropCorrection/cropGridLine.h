#pragma once

#include <QGraphicsLineItem>
#include <QPen>

// One line of the crop's rule-of-thirds grid: drawn in device pixels, first
// black, then with the white dashes of its own pen, so it shows on any picture.
class CLine : public QGraphicsLineItem
{
public:
    explicit CLine(QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPen m_underPen;
};
