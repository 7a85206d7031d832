#include "uiControls/comboEntryObserver.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>

CComboEntryObserver::CComboEntryObserver(QComboBox* comboBox, QObject* parent)
    : QObject(parent), m_comboBox(comboBox)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CComboEntryObserver::eventFilter(QObject* watched, QEvent* event)
{
    // The window relays each press to the widget under the mouse: only the
    // widget tells where the press landed.
    if (event->type() != QEvent::MouseButtonPress || !m_comboBox || !watched->isWidgetType())
        return false;
    QAbstractItemView* list = m_comboBox->view();
    const bool listClickedOutside = list && list->isVisible() && !list->underMouse();
    QLineEdit* entry = m_comboBox->lineEdit();
    const bool otherObjectClicked = entry && watched != entry && watched != m_comboBox;
    if (listClickedOutside || otherObjectClicked)
        m_comboBox->setEditable(false);
    return false;
}
