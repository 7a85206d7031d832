/*
 * A scroll area that accepts the wheel and the Up and Down keys without handling them, so they do
 * not scroll, and passes all other keys to the base class.
 */
#include "uiControls/scrollArea.h"

#include "utilsDll/logging.h"

#include <QKeyEvent>
#include <QWheelEvent>

CScrollArea::CScrollArea(QWidget* parent) : QScrollArea(parent)
{
    TRACE_SCOPE;
}

void CScrollArea::wheelEvent(QWheelEvent* event)
{
    TRACE_SCOPE;
    event->accept();
}

void CScrollArea::keyPressEvent(QKeyEvent* event)
{
    TRACE_SCOPE;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}
