// Tab and Shift+Tab across the border between the host's native controls
// and the Qt widgets embedded in the adapter.

#include "qWinWidget.h"

#include "utilsDll/logging.h"

#include <QFocusEvent>

namespace {

bool takesTabFocus(const QWidget* widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

} // namespace

void QWinWidget::focusInEvent(QFocusEvent* event)
{
    TRACE_SCOPE;
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;

    // The focus arrives from the host: the first Qt widget that takes Tab focus gets it.
    QWidget* candidate = this;
    while (!takesTabFocus(candidate)) {
        candidate = candidate->nextInFocusChain();
        if (candidate == this)
            return;
    }
    candidate->setFocus(reason);
    candidate->setAttribute(Qt::WA_KeyboardFocusChange);
    candidate->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (reason == Qt::BacktabFocusReason)
        QWidget::focusNextPrevChild(false);
}

bool QWinWidget::focusNextPrevChild(bool next)
{
    TRACE_SCOPE;
    QWidget* focused = focusWidget();
    const bool leaves = !focused || (next ? tabLeavesForward(focused) : tabLeavesBackward(focused));
    if (!leaves)
        return QWidget::focusNextPrevChild(next);
    m_host->giveFocus(m_host->nativeHandle());
    return true;
}

bool QWinWidget::tabLeavesForward(QWidget* from) const
{
    for (QWidget* widget = from->nextInFocusChain(); widget && widget != from; widget = widget->nextInFocusChain()) {
        if (widget->isWindow())
            return true;
        if (takesTabFocus(widget))
            return false;
    }
    return true;
}

bool QWinWidget::tabLeavesBackward(QWidget* from) const
{
    if (from->isWindow())
        return true;
    // Going backwards, the widget before `from` is the last one that takes
    // Tab focus in the chain after it; a window after that one is the border.
    bool windowAfterLastTabWidget = false;
    for (QWidget* widget = from->nextInFocusChain(); widget && widget != from; widget = widget->nextInFocusChain()) {
        if (takesTabFocus(widget))
            windowAfterLastTabWidget = false;
        else if (widget->isWindow())
            windowAfterLastTabWidget = true;
    }
    return windowAfterLastTabWidget;
}
