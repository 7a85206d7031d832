/*
 * Paints a row as a separator when the model's Qt::UserRole + 1 value equals that row's own
 * number, as ARModel reports for its separator row.
 */
#include "uiControls/arDelegate.h"

#include "separatorPainting.h"

void ARDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    bool isNumber = false;
    const int separatorRow = index.isValid() ? index.data(Qt::UserRole + 1).toInt(&isNumber) : -1;
    if (isNumber && separatorRow == index.row())
        paintSeparatorRow(painter, option.rect);
    else
        QStyledItemDelegate::paint(painter, option, index);
}
