#pragma once

#include "uiControls/promptLineEdit.h"

#include <QComboBox>
#include <QStyledItemDelegate>

// The line edit of a new entry: Return and Enter pass only once the whole
// text matches the entry pattern.
class AppendComboEdit : public CPromptLineEdit
{
    Q_OBJECT

public:
    using CPromptLineEdit::CPromptLineEdit;

protected:
    bool event(QEvent* event) override;
};

// The closed combo box shows its text elided on the right.
class AppendCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws the rows that the model names as separators as a line.
class AppendComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
