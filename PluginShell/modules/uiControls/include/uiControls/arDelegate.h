#pragma once

#include <QStyledItemDelegate>

// Draws the separator row of the aspect-ratio list as a line.
class ARDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
