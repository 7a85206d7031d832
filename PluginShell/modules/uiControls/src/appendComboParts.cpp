/*
 * Pieces of the append combo box: an edit that refuses Enter on text it does not accept, a combo
 * box that shortens its shown text to fit, and a delegate that draws the model's separator rows as
 * separators.
 */
#include "uiControls/appendComboParts.h"

#include "separatorPainting.h"
#include "uiControls/appendComboModel.h"

#include <QKeyEvent>
#include <QStylePainter>

bool AppendComboEdit::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isEditing()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so Enter does nothing while the typed text is
        // unacceptable.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !isTextAcceptable())
            return true;
    }
    return CPromptLineEdit::event(event);
}

void AppendCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The text is elided at the right to the width less 20 pixels, so a long item ends in an
    // ellipsis.
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, width() - 20);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void AppendComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const AppendComboModel*>(index.model());
    if (model && model->separatorRows().contains(index.row()))
        paintSeparatorRow(painter, option.rect);
    else
        QStyledItemDelegate::paint(painter, option, index);
}
