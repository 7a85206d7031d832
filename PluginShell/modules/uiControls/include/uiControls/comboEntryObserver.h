#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;

// Ends a typed combo box entry when the user clicks elsewhere in the
// application: an open list clicked outside, or any other object clicked
// while the combo box is editable, makes the combo box non-editable.
class CComboEntryObserver : public QObject
{
    Q_OBJECT

public:
    CComboEntryObserver(QComboBox* comboBox, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QComboBox> m_comboBox;
};
