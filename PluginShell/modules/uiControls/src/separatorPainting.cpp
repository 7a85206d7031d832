/*
 * Paints a two-tone separator: a dark line on the middle row of the rectangle and a lighter line
 * on the row just below it.
 */
#include "separatorPainting.h"

#include <QPainter>

void paintSeparatorRow(QPainter* painter, const QRect& rect)
{
    // Aliased, so each line lies on one whole pixel row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // For a 5-pixel-high rectangle at top 10, the lines fall on rows 12 and 13.
    const int middle = rect.top() + rect.height() / 2;
    painter->setPen(QColor(40, 40, 40));
    painter->drawLine(rect.left(), middle, rect.left() + rect.width(), middle);
    painter->setPen(QColor(108, 108, 108));
    painter->drawLine(rect.left(), middle + 1, rect.left() + rect.width(), middle + 1);
    painter->restore();
}
