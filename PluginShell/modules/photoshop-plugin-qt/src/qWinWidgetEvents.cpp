// How the adapter follows its children: a modal child window keeps the host
// disabled while it shows, and the host gets the focus back when it goes.

#include "qWinWidget.h"

#include "utilsDll/logging.h"

#include <QChildEvent>
#include <QEvent>

void QWinWidget::childEvent(QChildEvent* event)
{
    TRACE_SCOPE;
    QObject* child = event->child();
    if (child->isWidgetType()) {
        if (event->added()) {
            child->installEventFilter(this);
        } else if (event->removed() && m_hostDisabled) {
            // A modal child destroyed or taken away while it showed never hides here.
            releaseHost();
            child->removeEventFilter(this);
        }
    }
    QWidget::childEvent(event);
}

bool QWinWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && watched->parent() == this) {
        QWidget& child = *static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            childShown(child);
            break;
        case QEvent::Hide:
            childHidden(child);
            break;
        case QEvent::Close:
            childClosed(child);
            break;
        case QEvent::WindowDeactivate:
            if (child.isModal() && child.isHidden())
                m_host->bringToTop();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QWinWidget::childShown(QWidget& child)
{
    TRACE_SCOPE;
    if (!child.isWindow())
        return;
    m_host->holdAbove(child);
    saveFocus();
    // The host window is what the user sees; this widget only stands for it.
    hide();
    if (child.isModal() && !m_hostDisabled)
        keepHostDisabled();
}

void QWinWidget::childHidden(QWidget& child)
{
    TRACE_SCOPE;
    if (m_hostDisabled)
        releaseHost();
    resetFocus();
    if (child.testAttribute(Qt::WA_DeleteOnClose) && child.isWindow())
        deleteLater();
}

void QWinWidget::childClosed(QWidget& child)
{
    TRACE_SCOPE;
    m_host->activate();
    if (child.testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}
